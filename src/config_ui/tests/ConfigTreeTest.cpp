// Building the configuration tree from the document, item labels and action masks.

#include "config_ui/ItemLabel.h"
#include "config_ui/NodeKind.h"
#include "config_ui/tests/BoundedStack.h"
#include "config_ui/tests/ConfigFixture.h"

namespace {

using Lines = std::vector<std::string>;

// One camera Gate on 3 with preset Door on 4, scenario Lights on on 5, recording on 0,
// no detector button.
const char kExampleDocument[] =
    "<?xml version='1.0'?>\n<joystick>\n"
    "  <rec in_tree='2' node_type='1'><jbutton_number>0</jbutton_number></rec>\n"
    "  <detect in_tree='2' node_type='2'><jbutton_number/></detect>\n"
    "  <camera_switch_list in_tree='1' node_type='3'>\n"
    "    <camera in_tree='2' node_type='4'><camera_id>17</camera_id>"
    "<camera_name>Gate</camera_name><brand>AXIS</brand><ip>10.0.0.5</ip><channel>1</channel>"
    "<jbutton_number>3</jbutton_number></camera>\n"
    "  </camera_switch_list>\n"
    "  <script_list in_tree='1' node_type='5'>\n"
    "    <script in_tree='2' node_type='6'><script_id>1001</script_id>"
    "<script_name>Lights on</script_name><jbutton_number>5</jbutton_number></script>\n"
    "  </script_list>\n"
    "  <camera_preset_list in_tree='1' node_type='7'><camera_id>17</camera_id>\n"
    "    <preset in_tree='2' node_type='8'><preset_number>2</preset_number>"
    "<preset_name>Door</preset_name><jbutton_number>4</jbutton_number></preset>\n"
    "  </camera_preset_list>\n"
    "  <authorization><login>admin</login><password>secret</password></authorization>\n"
    "</joystick>\n";

// The fixture's Build throws away the old tree and imp and builds both again from the given
// document text.
class ConfigTreeTest : public ConfigTreeFixture {};

TEST_F(ConfigTreeTest, WorkedExampleGivesItsTreeItemByItem) {
    Build(kExampleDocument);
    // Each Dump line is the depth, a bar and then the label, in depth-first order. The preset
    // group stands at depth 1, where the document puts it, because its camera Gate is bound. The
    // authorization element has no in_tree and is absent from the tree.
    EXPECT_EQ(tree.Dump(),
              (Lines{"0|Джойстик", "1|Запись вкл/выкл - кнопка 0", "1|Детектор вкл/выкл - нет",
                     "1|Переключение камер", "2| Gate - кнопка 3", "1|Сценарии",
                     "2|Lights on - кнопка 5", "1|Пресеты", "2|Door - кнопка 4"}));
    // Item data: none on the root, each other item the record of its element and kind.
    EXPECT_EQ(imp->GetItemRecord(tree.Root()), nullptr);
    // The root's item data is zero, which matches the null record returned for it above.
    EXPECT_EQ(tree.Get(tree.Root()).data, 0u);
    // Each label is paired with the kind constant and the element name that its record must carry.
    const std::pair<const char*, std::pair<int, const char*>> expected[] = {
        {"Запись вкл/выкл - кнопка 0", {kKindRec, "rec"}},
        {"Детектор вкл/выкл - нет", {kKindDetect, "detect"}},
        {"Переключение камер", {kKindCameraGroup, "camera_switch_list"}},
        {" Gate - кнопка 3", {kKindCamera, "camera"}},
        {"Сценарии", {kKindScriptGroup, "script_list"}},
        {"Lights on - кнопка 5", {kKindScript, "script"}},
        {"Пресеты", {kKindPresetGroup, "camera_preset_list"}},
        {"Door - кнопка 4", {kKindPreset, "preset"}},
    };
    for (const auto& [label, kindAndName] : expected) {
        TreeItem item = tree.Find(label);
        const ItemRecord* record = imp->GetItemRecord(item);
        ASSERT_NE(record, nullptr) << label;
        EXPECT_EQ(record->m_nKind, kindAndName.first) << label;
        EXPECT_EQ(record->m_pNode.Name(), kindAndName.second) << label;
        // The record points back to the handle it was looked up by, so item and record lead to
        // each other.
        EXPECT_EQ(record->m_hItem, item) << label;
        // Building the tree expands no item, and the root is checked separately below.
        EXPECT_FALSE(tree.Get(item).expanded) << label;
    }
    // Building leaves nothing selected, while the view is marked as shown.
    EXPECT_EQ(tree.GetSelection(), 0u);
    EXPECT_FALSE(tree.Get(tree.Root()).expanded);
    EXPECT_TRUE(tree.Shown());
}

TEST_F(ConfigTreeTest, HiddenElementsAndOrder) {
    struct Case {
        const char* what;
        std::string document;
        Lines tree;
    };
    // In these cases an element without in_tree is left out, and an unbound scenario is hidden
    // while the rest keep document order (Zeta before Alpha), unlike the sorted choice list. A
    // preset group follows its camera's binding, two bound cameras give two separate preset groups
    // whose presets share button 5, an in_tree element nested inside an action is not shown, and
    // Cyrillic names pass through unchanged.
    const Case cases[] = {
        {"no child with in_tree",
         "<joystick><rec><jbutton_number>1</jbutton_number></rec></joystick>",
         {"0|Джойстик"}},
        {"unbound scenario hidden, group order kept",
         "<joystick><script_list in_tree='1' node_type='5'>" + Script(1, "Zeta", "2") +
             Script(2, "Hidden", "") + Script(3, "Alpha", "9") + "</script_list></joystick>",
         {"0|Джойстик", "1|Сценарии", "2|Zeta - кнопка 2", "2|Alpha - кнопка 9"}},
        {"preset group of an unbound camera hidden with its presets",
         "<joystick><camera_switch_list in_tree='1' node_type='3'>" + Camera(5, "Yard", "") +
             "</camera_switch_list>" + PresetGroup(5, Preset(1, "Shed", "7")) + "</joystick>",
         {"0|Джойстик", "1|Переключение камер"}},
        {"two bound cameras give two preset groups",
         "<joystick><camera_switch_list in_tree='1' node_type='3'>" + Camera(1, "A", "1") +
             Camera(2, "B", "2") + "</camera_switch_list>" + PresetGroup(1, Preset(1, "P1", "5")) +
             PresetGroup(2, Preset(1, "P2", "5")) + "</joystick>",
         {"0|Джойстик", "1|Переключение камер", "2| A - кнопка 1", "2| B - кнопка 2", "1|Пресеты",
          "2|P1 - кнопка 5", "1|Пресеты", "2|P2 - кнопка 5"}},
        {"in_tree below an action is not shown",
         "<joystick><script_list in_tree='1' node_type='5'>"
         "<script in_tree='2' node_type='6'><script_name>S</script_name>"
         "<jbutton_number>1</jbutton_number>" +
             Action("rec", 1, "2") + "</script></script_list></joystick>",
         {"0|Джойстик", "1|Сценарии", "2|S - кнопка 1"}},
        {"Cyrillic names unchanged",
         "<joystick><camera_switch_list in_tree='1' node_type='3'>" + Camera(1, "Вход", "3") +
             "</camera_switch_list><script_list in_tree='1' node_type='5'>" +
             Script(1, "Тревога", "4") + "</script_list></joystick>",
         {"0|Джойстик", "1|Переключение камер", "2| Вход - кнопка 3", "1|Сценарии",
          "2|Тревога - кнопка 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its own document, prompts and view instead of using the fixture's, so
        // no state carries from one case to the next.
        CXmlDocument doc;
        doc.LoadUtf8(c.document);
        CScriptedPrompts noPrompts;
        CInMemoryTreeView view;
        // A temporary config object is enough here, because only the view is inspected afterwards.
        CJoystickConfigImp(doc, noPrompts).BuildTree(view);
        EXPECT_EQ(view.Dump(), c.tree);
    }
}

TEST_F(ConfigTreeTest, DocumentErrorsAreRaised) {
    // The cases are a non-numeric in_tree, a node_type holding two numbers, a shown scenario with
    // no button element, a bound scenario with no name, and a preset group whose camera id 9 has
    // no camera in a switch list.
    const std::string cases[] = {
        "<joystick><rec in_tree='x' node_type='1'><jbutton_number/></rec></joystick>",
        "<joystick><rec in_tree='2' node_type='1 1'><jbutton_number/></rec></joystick>",
        // a shown scenario without its button element
        "<joystick><script_list in_tree='1' node_type='5'><script in_tree='2' node_type='6'>"
        "<script_name>S</script_name></script></script_list></joystick>",
        // a bound scenario without a name
        "<joystick><script_list in_tree='1' node_type='5'><script in_tree='2' node_type='6'>"
        "<jbutton_number>1</jbutton_number></script></script_list></joystick>",
        // a preset group whose camera is not in the switch list
        "<joystick>" + PresetGroup(9, Preset(1, "P", "1")) + "</joystick>",
    };
    for (const std::string& text : cases) {
        CXmlDocument doc;
        doc.LoadUtf8(text);
        CScriptedPrompts noPrompts;
        CInMemoryTreeView view;
        CJoystickConfigImp config(doc, noPrompts);
        // Each malformed document must make BuildTree throw CParamError, not build a partial tree.
        EXPECT_THROW(config.BuildTree(view), CParamError) << text;
    }
}

TEST(ItemLabelTest, LabelsWithAndWithoutButton) {
    CXmlDocument doc;
    doc.LoadUtf8("<joystick>" + Action("rec", 1, "0") + Action("detect", 2, "") +
                 "<odd in_tree='2' node_type='12'/>" +
                 "<camera_switch_list in_tree='1' node_type='3'>" + Camera(1, "Вход", "3") +
                 "</camera_switch_list>" + Script(1, "Тревога", "4") +
                 PresetGroup(1, Preset(1, "Ворота", "5")) + "</joystick>");
    struct Case {
        const char* xpath;
        int kind;
        const char* withButton;
        const char* withoutButton;
    };
    // With a button, a label gains a suffix giving the number, or the "нет" suffix when the number
    // is empty. Group kinds give the same text in both forms, and camera names get a leading
    // space. Kind 12 lies outside the kind table, so it gives empty text plus only the suffix,
    // since odd has no button element.
    const Case cases[] = {
        {"//rec", kKindRec, "Запись вкл/выкл - кнопка 0", "Запись вкл/выкл"},
        {"//detect", kKindDetect, "Детектор вкл/выкл - нет", "Детектор вкл/выкл"},
        {"//camera_switch_list", kKindCameraGroup, "Переключение камер", "Переключение камер"},
        {"//camera", kKindCamera, " Вход - кнопка 3", " Вход"},
        {"//script", kKindScript, "Тревога - кнопка 4", "Тревога"},
        {"//camera_preset_list", kKindPresetGroup, "Пресеты", "Пресеты"},
        {"//preset", kKindPreset, "Ворота - кнопка 5", "Ворота"},
        // outside the kind table: no group text, never a read outside it
        {"//odd", 12, " - нет", ""},
    };
    for (const Case& c : cases) {
        CXmlNode element = doc.SelectSingleNode(c.xpath);
        EXPECT_EQ(BuildItemLabel(element, c.kind, true), c.withButton) << c.xpath;
        EXPECT_EQ(BuildItemLabel(element, c.kind, false), c.withoutButton) << c.xpath;
    }
}

TEST_F(ConfigTreeTest, ActionMasks) {
    Build("<joystick>" + Action("rec", 1, "0") + Action("detect", 2, "") +
          "<camera_switch_list in_tree='1' node_type='3'>" + Camera(1, "A", "1") +
          "</camera_switch_list><script_list in_tree='1' node_type='5'>" + Script(1, "S", "") +
          "</script_list></joystick>");
    // Here the root gets no action, a bound action gets Change and Delete, and the unbound
    // detector gets only Add. The camera group, whose member is bound and shown, gets Add and
    // Delete, and the script group, which shows no member, gets only Add.
    const std::pair<const char*, unsigned> cases[] = {
        {"Джойстик", 0},
        {"Запись вкл/выкл - кнопка 0", kActionChange | kActionDelete},
        {"Детектор вкл/выкл - нет", kActionAdd},
        {"Переключение камер", kActionAdd | kActionDelete},
        {" A - кнопка 1", kActionChange | kActionDelete},
        {"Сценарии", kActionAdd}, // its only scenario is unbound, so not shown
    };
    for (const auto& [label, mask] : cases)
        EXPECT_EQ(imp->GetAllowedActions(tree.Find(label)), mask) << label;
    // A zero handle, meaning no item, allows no action.
    EXPECT_EQ(imp->GetAllowedActions(0), 0u);
}

TEST(ConfigTreeDepthTest, DeeplyNestedGroupsGiveATreeOnTheStackOfAHostThread) {
    // 20,000 nested groups overflow the 1 MB stack of a host's main thread when the tree is
    // built by recursion. An engine may refuse so deep a document; one that loads it gets
    // its whole tree.
    const int kDepth = 20000;
    // Builds kDepth nested g elements, each claiming the script-group node_type 5, with a single
    // bound script in the innermost one.
    std::string text = "<joystick>";
    for (int i = 0; i < kDepth; ++i)
        text += "<g in_tree='1' node_type='5'>";
    text += Script(1, "S", "1");
    for (int i = 0; i < kDepth; ++i)
        text += "</g>";
    text += "</joystick>";
    bool loaded = false;
    std::string engine;
    int depth = 0;
    Lines deepest;
    // Loading and building both run inside the lambda under the 1 << 20 byte bound; their results
    // leave it only through the captured locals checked afterwards.
    RunWithStackOf(1 << 20, [&] {
        CXmlDocument document;
        // The engine name is read before loading, so that a refusal can still be checked against
        // it below.
        engine = document.EngineName();
        try {
            document.LoadUtf8(text);
        } catch (const CParamError&) {
            return;
        }
        loaded = true;
        CScriptedPrompts prompts;
        CInMemoryTreeView tree;
        CJoystickConfigImp(document, prompts).BuildTree(tree);
        TreeItem item = tree.Root();
        // The loop walks down from the root by first children, so depth counts the levels that
        // were actually built.
        for (TreeItem child = tree.GetFirstChild(item); child != 0;
             child = tree.GetFirstChild(item)) {
            item = child;
            ++depth;
        }
        // The loop keeps the labels of the innermost item and of its parent.
        deepest = {tree.Get(tree.Get(item).parent).label, tree.Get(item).label};
    });
    if (!loaded) {
        // Refusing the document is accepted only from an engine other than pugixml.
        EXPECT_NE(engine, "pugixml") << "the native engine loads it";
        return;
    }
    // kDepth group levels plus the script's own item give 20,000 + 1 = 20,001 steps below the
    // root.
    EXPECT_EQ(depth, kDepth + 1);
    // Because each g claims node_type 5, the innermost group is labelled as a script group and its
    // child is the bound script.
    EXPECT_EQ(deepest, (Lines{"Сценарии", "S - кнопка 1"}));
}

} // namespace
