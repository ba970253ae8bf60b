#include "config_ui/JoystickConfigImp.h"

#include "config_ui/ConfigTexts.h"
#include "config_ui/ItemLabel.h"
#include "config_ui/NodeKind.h"
#include "params/XPathNumber.h"

#include <stdexcept>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

CXmlNode ButtonOf(const CXmlNode& element) {
    return RequireChild(element, "jbutton_number");
}

// The unbound members of a group, relative to the group element.
// A member's button is its first jbutton_number (the one the tree shows and an edit writes):
// a member whose first one is bound is not offered, whatever a later one holds, or binding
// it would overwrite that button and show the member twice.
const char* UnboundMembersQuery(int groupKind) {
    switch (groupKind) {
    case kKindCameraGroup:
        return "child::camera[jbutton_number[1]='']";
    case kKindScriptGroup:
        return "child::script[jbutton_number[1]='']";
    default:
        return "child::preset[jbutton_number[1]='']";
    }
}

int CameraIdOf(const CXmlNode& element) {
    return RequireDocumentInt(RequireNode(element, "child::camera_id/child::node()").Text());
}

// Whether PresetGroupQuery(cameraId) selects the preset list, without asking the engine.
bool IsPresetListOf(const CXmlNode& presetList, int cameraId) {
    for (const CXmlNode& id : ChildElements(presetList, "camera_id"))
        if (XPathNumber(id.Text()) == cameraId)
            return true;
    return false;
}

std::string PresetGroupQuery(int cameraId) {
    return "//joystick/camera_preset_list[camera_id=" + std::to_string(cameraId) + "]";
}

// Marks a flow as running for its scope.
class CFlowScope {
public:
    explicit CFlowScope(bool& bInFlow) : m_bInFlow(bInFlow) { m_bInFlow = true; }
    ~CFlowScope() { m_bInFlow = false; }
    CFlowScope(const CFlowScope&) = delete;
    CFlowScope& operator=(const CFlowScope&) = delete;

private:
    bool& m_bInFlow;
};

} // namespace

ITreeView& CJoystickConfigImp::Tree() const {
    if (!m_pTree)
        throw std::logic_error("configuration tree used before it was built");
    return *m_pTree;
}

void CJoystickConfigImp::BuildTree(ITreeView& tree) {
    m_pTree = &tree;
    m_pCameraButtons = std::make_unique<CCameraSwitchButtons>(m_document);
    TreeItem root = tree.InsertItem(0, config_texts::kRoot, 0);
    for (const CXmlNode& element : m_document.SelectNodes("//joystick/*[@in_tree]"))
        AddNodeItem(element, root);
    tree.Show();
}

TreeItem CJoystickConfigImp::InsertRecordItem(TreeItem parent, const ItemRecord& record) {
    std::string label = BuildItemLabel(record.m_pNode, record.m_nKind, true);
    ItemRecord& stored = m_records.emplace_back(record);
    try {
        stored.m_hItem =
            Tree().InsertItem(parent, label, reinterpret_cast<std::uintptr_t>(&stored));
    } catch (...) {
        m_records.pop_back(); // no item points at it
        throw;
    }
    return stored.m_hItem;
}

bool CJoystickConfigImp::IsCameraBound(int cameraId) const {
    if (!m_pCameraButtons)
        throw std::logic_error("configuration tree used before it was built");
    CXmlNode button = m_pCameraButtons->ButtonOf(cameraId);
    if (!button)
        throw CParamError(ParamErrc::kMissingNode,
                          "no camera " + std::to_string(cameraId) + " with a jbutton_number");
    return !button.Text().empty();
}

TreeItem CJoystickConfigImp::InsertShownElement(const CXmlNode& element, TreeItem parent,
                                                bool& isGroup) {
    isGroup = false;
    if (!element.IsElement())
        return 0;
    int inTree = ReadIntAttribute(element, "in_tree");
    if (inTree == -1)
        return 0;
    ItemRecord record{element, ReadIntAttribute(element, "node_type")};
    // Unbound members are offered by Add instead; recording and detector always show.
    if (inTree == kInTreeAction && record.m_nKind != kKindRec && record.m_nKind != kKindDetect &&
        ButtonOf(element).Text().empty())
        return 0;
    // The presets of a camera without a switch button can never be recalled.
    if (inTree == kInTreeGroup && record.m_nKind == kKindPresetGroup) {
        record.m_nCameraId = CameraIdOf(element);
        if (!IsCameraBound(record.m_nCameraId))
            return 0;
    }
    isGroup = inTree == kInTreeGroup;
    return InsertRecordItem(parent, record);
}

bool CJoystickConfigImp::AddNodeItem(const CXmlNode& element, TreeItem parent) {
    bool isGroup = false;
    TreeItem item = InsertShownElement(element, parent, isGroup);
    if (item == 0)
        return false;
    // Depth first with a stack of its own, children taken in document order: the same items
    // in the same order as a recursive walk, at any depth of nesting.
    std::vector<std::pair<CXmlNode, TreeItem>> pending;
    auto pushChildren = [&pending](const CXmlNode& group, TreeItem groupItem) {
        CXmlNodeList children = group.Children();
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.emplace_back(std::move(*child), groupItem);
    };
    if (isGroup)
        pushChildren(element, item);
    while (!pending.empty()) {
        std::pair<CXmlNode, TreeItem> next = std::move(pending.back());
        pending.pop_back();
        TreeItem childItem = InsertShownElement(next.first, next.second, isGroup);
        if (childItem != 0 && isGroup)
            pushChildren(next.first, childItem);
    }
    return true;
}

const ItemRecord* CJoystickConfigImp::GetItemRecord(TreeItem item) const {
    if (item == 0)
        return nullptr;
    return reinterpret_cast<const ItemRecord*>(Tree().GetItemData(item));
}

unsigned CJoystickConfigImp::GetAllowedActions(TreeItem item) const {
    const ItemRecord* record = GetItemRecord(item);
    int kind = record ? record->m_nKind : kKindRoot;
    if (IsActionKind(kind))
        return ButtonOf(record->m_pNode).Text().empty() ? kActionAdd
                                                        : kActionChange | kActionDelete;
    if (IsGroupKind(kind))
        return Tree().HasChildren(item) ? kActionAdd | kActionDelete : kActionAdd;
    return 0;
}

void CJoystickConfigImp::AddButton() {
    if (m_bInFlow)
        return;
    CFlowScope flow(m_bInFlow);
    TreeItem item = Tree().GetSelection();
    const ItemRecord* record = GetItemRecord(item);
    if (!record)
        return;
    ItemRecord current = *record;
    if (current.m_nKind == kKindRec || current.m_nKind == kKindDetect) {
        CXmlNode button = ButtonOf(current.m_pNode);
        if (!button.Text().empty()) {
            m_prompts.ShowMessage(config_texts::kAllBound);
            return;
        }
        int number = m_prompts.CaptureButton();
        if (number < 0)
            return;
        button.SetText(std::to_string(number));
        ShowBoundNode(current.m_pNode, item);
        RefreshSelection(item);
    } else if (IsGroupKind(current.m_nKind)) {
        AddToGroup(item, current);
    } else {
        m_prompts.ShowMessage(config_texts::kAllBound);
    }
}

void CJoystickConfigImp::AddToGroup(TreeItem item, const ItemRecord& group) {
    CXmlNodeList members = group.m_pNode.SelectNodes(UnboundMembersQuery(group.m_nKind));
    if (members.empty()) {
        m_prompts.ShowMessage(config_texts::kAllBound);
        return;
    }
    CXmlNode chosen = m_prompts.ChooseMember(group.m_nKind, members);
    TreeItem added = ShowBoundNode(chosen, item);
    Tree().Expand(item);
    if (group.m_nKind == kKindCameraGroup && added != 0)
        ShowPresetsBelowCamera(chosen, added);
    RefreshSelection(item);
}

void CJoystickConfigImp::ShowPresetsBelowCamera(const CXmlNode& camera, TreeItem cameraItem) {
    // A camera that can now be switched to brings its presets along. Each preset group has
    // one item at most: one still standing elsewhere (under the root since the tree was
    // built) moves below the camera, or an edit through one item would leave the other's
    // labels wrong.
    // (A group whose item holds the camera's own item stays where it is.)
    const int cameraId = CameraIdOf(camera);
    bool shown = false;
    for (const CXmlNode& presets : m_document.SelectNodes(PresetGroupQuery(cameraId))) {
        // A list that is no preset group by its node_type was shown by the build as what
        // it says it is, and stays there: added below the camera it would be shown twice.
        if (ReadIntAttribute(presets, "node_type") != kKindPresetGroup)
            continue;
        std::vector<TreeItem> standing;
        bool holdsCamera = false;
        for (const ItemRecord& record : m_records) {
            // Cheap tests first: comparing two nodes can cost a walk through the document.
            if (record.m_nKind == kKindPresetGroup && IsPresetListOf(record.m_pNode, cameraId) &&
                record.m_pNode == presets) {
                standing.push_back(record.m_hItem);
                holdsCamera = holdsCamera || Contains(record.m_hItem, cameraItem);
            }
        }
        if (holdsCamera)
            continue;
        RemoveItems(standing);
        shown = AddNodeItem(presets, cameraItem) || shown;
    }
    if (shown)
        Tree().Expand(cameraItem);
}

void CJoystickConfigImp::ChangeButton() {
    if (m_bInFlow)
        return;
    CFlowScope flow(m_bInFlow);
    TreeItem item = Tree().GetSelection();
    const ItemRecord* record = GetItemRecord(item);
    if (record && IsActionKind(record->m_nKind)) {
        ItemRecord current = *record;
        CXmlNode button = ButtonOf(current.m_pNode);
        int number = m_prompts.CaptureButton();
        if (number < 0)
            return;
        std::string previous = button.Text();
        button.SetText(std::to_string(number));
        // A refused number keeps the old binding, so the old label stays true.
        if (KeepIfUnique(current.m_pNode, previous))
            Tree().SetItemText(item, BuildItemLabel(current.m_pNode, current.m_nKind, true));
    }
    RefreshSelection(item);
}

void CJoystickConfigImp::DeleteButton() {
    if (m_bInFlow)
        return;
    CFlowScope flow(m_bInFlow);
    TreeItem item = Tree().GetSelection();
    const ItemRecord* record = GetItemRecord(item);
    if (!record)
        return;
    ItemRecord current = *record;
    switch (current.m_nKind) {
    case kKindRec:
    case kKindDetect:
        ClearBinding(0, current);
        Tree().SetItemText(item, BuildItemLabel(current.m_pNode, current.m_nKind, true));
        break;
    case kKindCamera:
    case kKindScript:
    case kKindPreset:
        ClearBinding(item, current);
        item = 0; // gone from the tree: nothing to select again
        break;
    case kKindCameraGroup:
    case kKindScriptGroup:
    case kKindPresetGroup:
        ClearGroup(item);
        break;
    default:
        break;
    }
    // Unbound cameras take their preset groups out of the tree, wherever those stand.
    const ItemRecord* selected = GetItemRecord(item);
    if (RemoveUnrecallablePresetGroups().count(selected) != 0)
        item = 0; // it stood inside a preset group that went
    RefreshSelection(item);
}

CJoystickConfigImp::RecordSet CJoystickConfigImp::RemoveItems(const std::vector<TreeItem>& items) {
    // The records of each whole subtree go with it, so that every record stands for an
    // item that exists: the flows look preset groups up by their records.
    RecordSet gone;
    std::vector<TreeItem> roots;
    for (TreeItem item : items) {
        if (gone.count(GetItemRecord(item)) != 0)
            continue; // inside a subtree already going
        roots.push_back(item);
        std::vector<TreeItem> pending{item};
        while (!pending.empty()) {
            TreeItem next = pending.back();
            pending.pop_back();
            if (const ItemRecord* record = GetItemRecord(next))
                gone.insert(record);
            for (TreeItem child = Tree().GetFirstChild(next); child != 0;
                 child = Tree().GetNextSibling(child))
                pending.push_back(child);
        }
    }
    // Deleting in the order given is safe: a later root never lies inside an earlier one,
    // and an earlier one inside a later one is simply gone before it.
    for (TreeItem root : roots)
        Tree().DeleteItem(root);
    m_records.remove_if([&gone](const ItemRecord& r) { return gone.count(&r) != 0; });
    return gone;
}

bool CJoystickConfigImp::Contains(TreeItem ancestor, TreeItem item) const {
    std::vector<TreeItem> pending{ancestor};
    while (!pending.empty()) {
        TreeItem next = pending.back();
        pending.pop_back();
        if (next == item)
            return true;
        for (TreeItem child = Tree().GetFirstChild(next); child != 0;
             child = Tree().GetNextSibling(child))
            pending.push_back(child);
    }
    return false;
}

void CJoystickConfigImp::ClearBinding(TreeItem item, const ItemRecord& record) {
    ButtonOf(record.m_pNode).SetText("");
    if (item != 0)
        RemoveItems({item});
}

CJoystickConfigImp::RecordSet CJoystickConfigImp::RemoveUnrecallablePresetGroups() {
    // Their presets keep their bindings and come back below the camera when it is bound
    // again.
    std::vector<TreeItem> hidden;
    for (const ItemRecord& record : m_records)
        if (record.m_nKind == kKindPresetGroup && !IsCameraBound(record.m_nCameraId))
            hidden.push_back(record.m_hItem);
    return hidden.empty() ? RecordSet() : RemoveItems(hidden);
}

void CJoystickConfigImp::ClearGroup(TreeItem group) {
    for (TreeItem child = Tree().GetFirstChild(group); child != 0;
         child = Tree().GetFirstChild(group)) {
        const ItemRecord* record = GetItemRecord(child);
        if (!record)
            throw std::logic_error("tree member without a record");
        ItemRecord current = *record;
        if (current.m_nKind == kKindPresetGroup) {
            // A camera's preset group: its presets go, the group item is the caller's.
            ClearGroup(child);
            return;
        }
        if (current.m_nKind == kKindCamera)
            ClearGroup(child);
        ClearBinding(child, current);
    }
}

bool CJoystickConfigImp::CheckButtonUnique(const CXmlNode& element) const {
    if (!element)
        return false;
    // Query text is built only from numbers: a document text can never change its meaning.
    std::string n = std::to_string(RequireDocumentInt(ButtonOf(element).Text()));
    std::string query = "//joystick/rec[jbutton_number=" + n +
                        "] |//joystick/detect[jbutton_number=" + n +
                        "] |//joystick/camera_switch_list/camera[jbutton_number=" + n +
                        "] |//joystick/script_list/script[jbutton_number=" + n + "]";
    int kind = ReadIntAttribute(element, "node_type");
    if (kind == kKindRec || kind == kKindDetect || kind == kKindCamera || kind == kKindScript) {
        query += "| //joystick/camera_preset_list/preset[jbutton_number=" + n + "]";
    } else if (kind == kKindPreset) {
        // Presets of other cameras may share the number; only this camera's count.
        int cameraId = RequireDocumentInt(
            RequireNode(element, "parent::node()/camera_id/child::text()").Text());
        query += "| " + PresetGroupQuery(cameraId) + "/preset[jbutton_number=" + n + "]";
    }
    return m_document.SelectNodes(query).size() == 1;
}

bool CJoystickConfigImp::KeepIfUnique(const CXmlNode& element, const std::string& previous) {
    if (CheckButtonUnique(element))
        return true;
    ButtonOf(element).SetText(previous);
    m_prompts.ShowMessage(config_texts::kButtonUsed);
    return false;
}

TreeItem CJoystickConfigImp::ShowBoundNode(const CXmlNode& element, TreeItem item) {
    if (!element || !KeepIfUnique(element, ""))
        return 0;
    int kind = ReadIntAttribute(element, "node_type");
    // Unbound members (in_tree 2) other than recording and detector have no item: the build
    // hides them and Delete removes theirs. Any other element may stand in the tree while
    // unbound (shown by the build, or kept by Delete as recording and detector items are),
    // so binding it relabels that item: the item itself, or, below a group, the group's item
    // for it. Relabelling the group's own item, or adding a second one, would show something
    // the document does not say. Well-formed members skip the search.
    const int inTree = ReadIntAttribute(element, "in_tree");
    if (inTree != kInTreeAction || kind == kKindRec || kind == kKindDetect) {
        const ItemRecord* pRecord = GetItemRecord(item);
        TreeItem shown = pRecord && !IsGroupKind(pRecord->m_nKind) ? item : 0;
        for (TreeItem child = shown ? 0 : Tree().GetFirstChild(item); child != 0 && !shown;
             child = Tree().GetNextSibling(child)) {
            const ItemRecord* pChild = GetItemRecord(child);
            if (pChild && pChild->m_pNode == element)
                shown = child;
        }
        if (shown) {
            const ItemRecord* pShown = GetItemRecord(shown);
            Tree().SetItemText(shown, BuildItemLabel(element, pShown->m_nKind, true));
            return shown;
        }
    }
    return InsertRecordItem(item, ItemRecord{element, kind});
}

void CJoystickConfigImp::RefreshSelection(TreeItem item) {
    Tree().Select(0);
    if (item != 0)
        Tree().Select(item);
}
