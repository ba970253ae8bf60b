#pragma once
// Shared pieces of the configuration logic tests: a document with every kind of element,
// scripted prompts, and a tree built from a document.

#include "config_ui/ChoiceParamImp.h"
#include "config_ui/ConfigPrompts.h"
#include "config_ui/ItemLabel.h"
#include "config_ui/JoystickConfigImp.h"
#include "config_ui/tests/InMemoryListView.h"
#include "config_ui/tests/InMemoryTreeView.h"
#include "params/XmlDocument.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

inline std::string Camera(int id, const std::string& name, const std::string& button) {
    return "<camera in_tree='2' node_type='4'><camera_id>" + std::to_string(id) +
           "</camera_id><camera_name>" + name +
           "</camera_name><brand>AXIS</brand><ip>127.0.0.11</ip><channel>1</channel>"
           "<jbutton_number>" +
           button + "</jbutton_number></camera>";
}
inline std::string Script(int id, const std::string& name, const std::string& button) {
    return "<script in_tree='2' node_type='6'><script_id>" + std::to_string(id) +
           "</script_id><script_name>" + name + "</script_name><jbutton_number>" + button +
           "</jbutton_number></script>";
}
inline std::string Preset(int number, const std::string& name, const std::string& button) {
    return "<preset in_tree='2' node_type='8'><preset_number>" + std::to_string(number) +
           "</preset_number><preset_name>" + name + "</preset_name><jbutton_number>" + button +
           "</jbutton_number></preset>";
}
inline std::string PresetGroup(int cameraId, const std::string& presets) {
    return "<camera_preset_list in_tree='1' node_type='7'><camera_id>" + std::to_string(cameraId) +
           "</camera_id>" + presets + "</camera_preset_list>";
}
inline std::string Action(const char* name, int kind, const std::string& button) {
    return std::string("<") + name + " in_tree='2' node_type='" + std::to_string(kind) +
           "'><jbutton_number>" + button + "</jbutton_number></" + name + ">";
}

// Recording on 0, no detector; cameras Gate (17, button 3) and Yard (18, unbound);
// scenarios Lights on (5) and Alarm (unbound); Gate's presets Door (4) and Window
// (unbound), Yard's presets Shed (7) and Fence (unbound).
inline std::string RichDocument() {
    return "<joystick>" + Action("rec", 1, "0") + Action("detect", 2, "") +
           "<camera_switch_list in_tree='1' node_type='3'>" + Camera(17, "Gate", "3") +
           Camera(18, "Yard", "") + "</camera_switch_list>" +
           "<script_list in_tree='1' node_type='5'>" + Script(1001, "Lights on", "5") +
           Script(1002, "Alarm", "") + "</script_list>" +
           PresetGroup(17, Preset(2, "Door", "4") + Preset(3, "Window", "")) +
           PresetGroup(18, Preset(1, "Shed", "7") + Preset(2, "Fence", "")) +
           "<authorization><login>u</login><password>p</password></authorization></joystick>";
}

// Prompts driven by the test: captures come from a queue (-1 when empty, as a cancelled
// capture), the choice dialog picks the entry labelled choose (none: cancelled), and
// whileMessage runs while a message box is up, as the dialog's other messages may.
class CScriptedPrompts : public IConfigPrompts {
public:
    void ShowMessage(const std::string& text) override {
        messages.push_back(text);
        if (whileMessage)
            whileMessage();
    }
    int CaptureButton() override {
        ++captureRuns;
        if (captures.empty())
            return -1;
        int n = captures.front();
        captures.pop_front();
        return n;
    }
    CXmlNode ChooseMember(int kind, const CXmlNodeList& items) override {
        ++choiceRuns;
        choiceKind = kind;
        CInMemoryListView list;
        CChoiceParamImp choice(items, [this] { return CaptureButton(); });
        choice.FillList(list);
        choiceEntries.clear();
        for (int i = 0; i < list.Count(); ++i)
            choiceEntries.push_back(list.Text(i));
        if (choose.empty())
            return {};
        for (int i = 0; i < list.Count(); ++i)
            if (list.Text(i) == choose)
                list.SetCurSel(i);
        choice.ChooseButton();
        return choice.GetChosenNode();
    }

    std::deque<int> captures;
    std::string choose;
    std::function<void()> whileMessage;
    std::vector<std::string> messages;
    std::vector<std::string> choiceEntries;
    int captureRuns = 0;
    int choiceRuns = 0;
    int choiceKind = -1;
};

class ConfigTreeFixture : public ::testing::Test {
protected:
    void Build(const std::string& text) {
        imp.reset();
        tree = CInMemoryTreeView();
        document.LoadUtf8(text);
        imp = std::make_unique<CJoystickConfigImp>(document, prompts);
        imp->BuildTree(tree);
    }
    // Selects the item labelled label, as the user does with a click.
    TreeItem Select(const std::string& label) {
        TreeItem item = tree.Find(label);
        EXPECT_NE(item, 0u) << "no item " << label;
        tree.Select(item);
        return item;
    }
    std::string ButtonText(const std::string& xpath) {
        CXmlNode node = document.SelectSingleNode(xpath + "/jbutton_number");
        EXPECT_TRUE(node) << xpath;
        return node ? node.Text() : "?";
    }
    unsigned SelectedMask() { return imp->GetAllowedActions(tree.GetSelection()); }
    // Every item but the root stands for one element of its own, through a record that
    // names the item, and reads what the document says now.
    void ExpectTreeMatchesDocument() {
        std::vector<CXmlNode> shown;
        for (const auto& entry : tree.DepthFirst({tree.Root()})) {
            if (entry.first == tree.Root())
                continue;
            const ItemRecord* record = imp->GetItemRecord(entry.first);
            ASSERT_NE(record, nullptr) << tree.Get(entry.first).label;
            EXPECT_EQ(record->m_hItem, entry.first);
            EXPECT_EQ(tree.Get(entry.first).label,
                      BuildItemLabel(record->m_pNode, record->m_nKind, true));
            for (const CXmlNode& earlier : shown)
                EXPECT_FALSE(earlier == record->m_pNode)
                    << "shown twice: " << tree.Get(entry.first).label;
            shown.push_back(record->m_pNode);
        }
    }

    CXmlDocument document;
    CScriptedPrompts prompts;
    CInMemoryTreeView tree;
    std::unique_ptr<CJoystickConfigImp> imp;
};
