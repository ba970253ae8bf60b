#include "config_ui/JoystickConfigImp.h"

#include "config_ui/ConfigTexts.h"
#include "config_ui/ItemLabel.h"
#include "config_ui/NodeKind.h"

#include <stdexcept>

namespace {

CXmlNode ButtonOf(const CXmlNode& element) {
    return RequireNode(element, "child::jbutton_number");
}

// The unbound members of a group, relative to the group element.
const char* UnboundMembersQuery(int groupKind) {
    switch (groupKind) {
    case kKindCameraGroup:
        return "child::camera[jbutton_number='']";
    case kKindScriptGroup:
        return "child::script[jbutton_number='']";
    default:
        return "child::preset[jbutton_number='']";
    }
}

int CameraIdOf(const CXmlNode& element) {
    return RequireDocumentInt(RequireNode(element, "child::camera_id/child::node()").Text());
}

std::string PresetGroupQuery(int cameraId) {
    return "//joystick/camera_preset_list[camera_id=" + std::to_string(cameraId) + "]";
}

} // namespace

ITreeView& CJoystickConfigImp::Tree() const {
    if (!m_pTree)
        throw std::logic_error("configuration tree used before it was built");
    return *m_pTree;
}

void CJoystickConfigImp::BuildTree(ITreeView& tree) {
    m_pTree = &tree;
    TreeItem root = tree.InsertItem(0, config_texts::kRoot, 0);
    for (const CXmlNode& element : m_document.SelectNodes("//joystick/*[@in_tree]"))
        AddNodeItem(element, root);
    tree.Show();
}

TreeItem CJoystickConfigImp::InsertRecordItem(TreeItem parent, const CXmlNode& element, int kind) {
    std::string label = BuildItemLabel(element, kind, true);
    ItemRecord& record = m_records.emplace_back(ItemRecord{element, kind, 0});
    record.m_hItem = Tree().InsertItem(parent, label, reinterpret_cast<std::uintptr_t>(&record));
    return record.m_hItem;
}

bool CJoystickConfigImp::AddNodeItem(const CXmlNode& element, TreeItem parent) {
    if (!element.IsElement())
        return false;
    int inTree = ReadIntAttribute(element, "in_tree");
    if (inTree == -1)
        return false;
    int kind = ReadIntAttribute(element, "node_type");
    // Unbound members are offered by Add instead; recording and detector always show.
    if (inTree == kInTreeAction && kind != kKindRec && kind != kKindDetect &&
        ButtonOf(element).Text().empty())
        return false;
    // The presets of a camera without a switch button can never be recalled.
    if (inTree == kInTreeGroup && kind == kKindPresetGroup) {
        std::string query = "//joystick/camera_switch_list/camera[camera_id=" +
                            std::to_string(CameraIdOf(element)) + "]/jbutton_number";
        if (RequireNode(m_document, query).Text().empty())
            return false;
    }
    TreeItem item = InsertRecordItem(parent, element, kind);
    if (inTree == kInTreeGroup)
        for (const CXmlNode& child : element.Children())
            AddNodeItem(child, item);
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
    // A camera that can now be switched to brings its presets along.
    if (group.m_nKind == kKindCameraGroup && added != 0) {
        CXmlNode presets = m_document.SelectSingleNode(PresetGroupQuery(CameraIdOf(chosen)));
        if (presets) {
            AddNodeItem(presets, added);
            Tree().Expand(added);
        }
    }
    RefreshSelection(item);
}

void CJoystickConfigImp::ChangeButton() {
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
        if (CheckButtonUnique(current.m_pNode))
            Tree().SetItemText(item, BuildItemLabel(current.m_pNode, current.m_nKind, true));
        else
            button.SetText(previous); // a refused number keeps the old binding and label
    }
    RefreshSelection(item);
}

void CJoystickConfigImp::DeleteButton() {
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
    RefreshSelection(item);
}

void CJoystickConfigImp::ClearBinding(TreeItem item, const ItemRecord& record) {
    ButtonOf(record.m_pNode).SetText("");
    if (item == 0)
        return;
    const ItemRecord* own = GetItemRecord(item);
    Tree().DeleteItem(item);
    m_records.remove_if([own](const ItemRecord& r) { return &r == own; });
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

bool CJoystickConfigImp::CheckButtonUnique(const CXmlNode& element) {
    if (!element)
        return false;
    CXmlNode button = ButtonOf(element);
    // Query text is built only from numbers: a document text can never change its meaning.
    std::string n = std::to_string(RequireDocumentInt(button.Text()));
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
    if (m_document.SelectNodes(query).size() == 1)
        return true;
    button.SetText("");
    m_prompts.ShowMessage(config_texts::kButtonUsed);
    return false;
}

TreeItem CJoystickConfigImp::ShowBoundNode(const CXmlNode& element, TreeItem item) {
    if (!CheckButtonUnique(element))
        return 0;
    int kind = ReadIntAttribute(element, "node_type");
    if (kind == kKindRec || kind == kKindDetect) {
        Tree().SetItemText(item, BuildItemLabel(element, kind, true));
        return item;
    }
    return InsertRecordItem(item, element, kind);
}

void CJoystickConfigImp::RefreshSelection(TreeItem item) {
    Tree().Select(0);
    if (item != 0)
        Tree().Select(item);
}
