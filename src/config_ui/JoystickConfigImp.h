#pragma once
// The configuration tree and its edit flows: builds the tree of actions and groups from the
// parameter document, tells which of Add / Change / Delete an item allows, and binds,
// rebinds and unbinds joystick buttons in the document, keeping the tree in step.

#include "config_ui/CameraSwitchButtons.h"
#include "config_ui/ConfigPrompts.h"
#include "config_ui/TreeView.h"
#include "params/XmlDocument.h"

#include <list>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

// The data kept with a tree item that stands for a document element.
struct ItemRecord {
    CXmlNode m_pNode;
    int m_nKind = 0;
    TreeItem m_hItem = 0;
    int m_nCameraId = 0; // preset groups only: the camera whose presets they are
};

// Result bits of GetAllowedActions.
enum : unsigned { kActionAdd = 1, kActionChange = 2, kActionDelete = 4 };

class CJoystickConfigImp {
public:
    CJoystickConfigImp(const CXmlDocument& document, IConfigPrompts& prompts)
        : m_document(document), m_prompts(prompts) {}
    CJoystickConfigImp(const CJoystickConfigImp&) = delete;
    CJoystickConfigImp& operator=(const CJoystickConfigImp&) = delete;

    // Fills the tree: the root "Джойстик" and below it the document's shown elements. Each
    // element is read a bounded number of times, so a site of thousands of cameras builds in
    // time proportional to its size.
    void BuildTree(ITreeView& tree);
    // Adds element (and its visible descendants) as the last child of parent, unless the
    // element is hidden. True when it was added. Walks without recursion: groups may nest
    // as deep as the document does.
    bool AddNodeItem(const CXmlNode& element, TreeItem parent);
    // The action mask (kAction*) for a tree item; 0 for none or the root.
    unsigned GetAllowedActions(TreeItem item) const;

    // The three flows, on the selected item. A flow started while another one waits (for its
    // message box) does nothing: it would act on a half-done edit.
    void AddButton();
    void ChangeButton();
    void DeleteButton();

    // Unbinds the record's element; with an item, also removes the item and its record.
    void ClearBinding(TreeItem item, const ItemRecord& record);
    // Unbinds and removes every member item below a group item.
    void ClearGroup(TreeItem group);
    // Whether the number just written into element is bound to no other action (presets of
    // other cameras aside). False for a null element. Changes nothing.
    bool CheckButtonUnique(const CXmlNode& element) const;
    // Checks element's new number and shows it: relabels item (recording, detector) or adds
    // a member item below the group item. A number in use is emptied again and the user
    // told. The item showing it, or 0.
    TreeItem ShowBoundNode(const CXmlNode& element, TreeItem item);
    // Re-selects item (0: leaves nothing selected), so the dialog re-reads the mask.
    void RefreshSelection(TreeItem item);

    // The record of an item; null for the root item.
    const ItemRecord* GetItemRecord(TreeItem item) const;

private:
    using RecordSet = std::unordered_set<const ItemRecord*>;

    TreeItem InsertRecordItem(TreeItem parent, const ItemRecord& record);
    // Inserts element under parent if it is shown; 0 when hidden. isGroup: its children
    // are to be visited.
    TreeItem InsertShownElement(const CXmlNode& element, TreeItem parent, bool& isGroup);
    // Whether the presets of the camera can be recalled: its switch button is not empty.
    bool IsCameraBound(int cameraId) const;
    void AddToGroup(TreeItem item, const ItemRecord& record);
    void ShowPresetsBelowCamera(const CXmlNode& camera, TreeItem cameraItem);
    // Removes the preset group items whose camera is no longer bound, as the tree hides
    // them when it is built. The records that went with them.
    RecordSet RemoveUnrecallablePresetGroups();
    // Keeps the number just written into element, or, when another action has it, puts
    // previous back and tells the user; the box comes last, once the edit is undone.
    bool KeepIfUnique(const CXmlNode& element, const std::string& previous);
    // Removes the items with their descendants and all their records, in the order given;
    // an item inside one removed before is skipped. The records that went.
    RecordSet RemoveItems(const std::vector<TreeItem>& items);
    bool Contains(TreeItem ancestor, TreeItem item) const;
    ITreeView& Tree() const;

    ITreeView* m_pTree = nullptr;
    std::list<ItemRecord> m_records; // stable addresses: the tree items point at them
    std::unique_ptr<CCameraSwitchButtons> m_pCameraButtons; // made by BuildTree
    const CXmlDocument& m_document;
    IConfigPrompts& m_prompts;
    bool m_bInFlow = false;
};
