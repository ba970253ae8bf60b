// The configuration dialog's logic as a user drives it: the tree built from a document, then
// a sequence of Add / Change / Delete on items the fuzzer picks, each only when the item
// allows it (as the dialog's buttons are enabled), with fuzzer-chosen captured buttons and
// choices. After every step each item's label must be what its element says now, no element
// may be shown twice, and the edited document must serialise to a text that loads again.
// Input: the document, a NUL, then three bytes per step (item, action, captured button), at
// most kMaxSteps steps.

#include "FuzzChecks.h"
#include "config_ui/ChoiceParamImp.h"
#include "config_ui/ItemLabel.h"
#include "config_ui/JoystickConfigImp.h"
#include "config_ui/tests/InMemoryListView.h"
#include "config_ui/tests/InMemoryTreeView.h"
#include "params/XmlDocument.h"

#include <algorithm>
#include <deque>
#include <unordered_set>
#include <vector>

namespace {

// Enough edits to reach any state a short session does; more would only slow each run.
constexpr std::size_t kMaxSteps = 16;

// Captures and choices come from the input; an exhausted input cancels.
class CFuzzPrompts : public IConfigPrompts {
public:
    void ShowMessage(const std::string&) override {}
    int CaptureButton() override {
        if (captures.empty())
            return -1;
        const int n = captures.front();
        captures.pop_front();
        return n;
    }
    CXmlNode ChooseMember(int, const CXmlNodeList& items) override {
        CInMemoryListView list;
        CChoiceParamImp choice(items, [this] { return CaptureButton(); });
        choice.FillList(list);
        if (list.Count() > 0)
            list.SetCurSel(static_cast<int>(nextChoice % static_cast<unsigned>(list.Count())));
        choice.ChooseButton();
        return choice.GetChosenNode();
    }

    std::deque<int> captures;
    unsigned nextChoice = 0;
};

void CheckTreeMatchesDocument(const CInMemoryTreeView& tree, const CJoystickConfigImp& imp) {
    // A pugixml node handle is the node itself, so a set of handles finds a repeat.
    std::unordered_set<void*> shown;
    for (const auto& entry : tree.DepthFirst({tree.Root()})) {
        if (entry.first == tree.Root())
            continue;
        const ItemRecord* pRecord = imp.GetItemRecord(entry.first);
        FuzzCheck(pRecord != nullptr && pRecord->m_hItem == entry.first,
                  "every item below the root has its own record");
        FuzzCheck(tree.Get(entry.first).label ==
                      BuildItemLabel(pRecord->m_pNode, pRecord->m_nKind, true),
                  "every label reads what its element says now");
        FuzzCheck(shown.insert(pRecord->m_pNode.Handle()).second, "no element is shown twice");
    }
}

void CheckReloads(const CXmlDocument& document) {
    CXmlDocument again;
    try {
        again.LoadUtf8(document.SerializeUtf8());
    } catch (const CParamError&) {
        FuzzCheck(false, "an edited document serialises to a text that loads again");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const std::vector<std::string_view> parts = SplitInput(pData, nSize, 2);
    CXmlDocument document;
    try {
        document.LoadUtf8(parts[0]);
    } catch (const CParamError&) {
        return 0;
    }
    CFuzzPrompts prompts;
    CInMemoryTreeView tree;
    CJoystickConfigImp imp(document, prompts);
    try {
        imp.BuildTree(tree);
    } catch (const CParamError&) {
        return 0; // a document the dialog refuses to show
    }
    CheckTreeMatchesDocument(tree, imp);
    const std::string_view steps = parts.size() > 1 ? parts[1] : std::string_view();
    for (std::size_t i = 0; i + 3 <= std::min(steps.size(), 3 * kMaxSteps); i += 3) {
        const auto items = tree.DepthFirst({tree.Root()});
        const auto pick = static_cast<unsigned char>(steps[i]);
        const auto action = static_cast<unsigned char>(steps[i + 1]);
        tree.Select(items[pick % items.size()].first);
        // The captured button: 0..253 a press, 254 and 255 a cancelled capture.
        const auto button = static_cast<unsigned char>(steps[i + 2]);
        prompts.captures.assign(2, button < 254 ? button : -1);
        prompts.nextChoice = action / 3u;
        try {
            // A selected item whose element lacks a required child ends the dialog too.
            const unsigned allowed = imp.GetAllowedActions(tree.GetSelection());
            if (action % 3 == 0 && (allowed & kActionAdd))
                imp.AddButton();
            else if (action % 3 == 1 && (allowed & kActionChange))
                imp.ChangeButton();
            else if (action % 3 == 2 && (allowed & kActionDelete))
                imp.DeleteButton();
        } catch (const CParamError&) {
            return 0; // the dialog ends, and Config fails
        }
        CheckTreeMatchesDocument(tree, imp);
    }
    CheckReloads(document);
    return 0;
}
