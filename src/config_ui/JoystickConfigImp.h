#pragma once
// The configuration tree and its edit flows: builds the tree of actions and groups from the
// parameter document, tells which of Add / Change / Delete an item allows, and binds,
// rebinds and unbinds joystick buttons in the document, keeping the tree in step.

#include "config_ui/ConfigPrompts.h"
#include "config_ui/TreeView.h"
#include "params/XmlDocument.h"

#include <list>
#include <string>

// The data kept with a tree item that stands for a document element.
struct ItemRecord {
    CXmlNode m_pNode;
    int m_nKind = 0;
    TreeItem m_hItem = 0;
};

// Result bits of GetAllowedActions.
enum : unsigned { kActionAdd = 1, kActionChange = 2, kActionDelete = 4 };

class CJoystickConfigImp {
public:
    CJoystickConfigImp(const CXmlDocument& document, IConfigPrompts& prompts)
        : m_document(document), m_prompts(prompts) {}
    CJoystickConfigImp(const CJoystickConfigImp&) = delete;
    CJoystickConfigImp& operator=(const CJoystickConfigImp&) = delete;

    // Fills the tree: the root "Джойстик" and below it the document's shown elements.
    void BuildTree(ITreeView& tree);
    // Adds element (and its visible descendants) as the last child of parent, unless the
    // element is hidden. True when it was added.
    bool AddNodeItem(const CXmlNode& element, TreeItem parent);
    // The action mask (kAction*) for a tree item; 0 for none or the root.
    unsigned GetAllowedActions(TreeItem item) const;

    // The three flows, on the selected item.
    void AddButton();
    void ChangeButton();
    void DeleteButton();

    // Unbinds the record's element; with an item, also removes the item and its record.
    void ClearBinding(TreeItem item, const ItemRecord& record);
    // Unbinds and removes every member item below a group item.
    void ClearGroup(TreeItem group);
    // The duplicate check of the number just written into element. On a clash the number
    // is emptied again and the user told; false then, and for a null element.
    bool CheckButtonUnique(const CXmlNode& element);
    // Checks element's new number and shows it: relabels item (recording, detector) or adds
    // a member item below the group item. The item showing it, or 0.
    TreeItem ShowBoundNode(const CXmlNode& element, TreeItem item);
    // Re-selects item (0: leaves nothing selected), so the dialog re-reads the mask.
    void RefreshSelection(TreeItem item);

    // The record of an item; null for the root item.
    const ItemRecord* GetItemRecord(TreeItem item) const;

private:
    TreeItem InsertRecordItem(TreeItem parent, const CXmlNode& element, int kind);
    void AddToGroup(TreeItem item, const ItemRecord& record);
    ITreeView& Tree() const;

    ITreeView* m_pTree = nullptr;
    std::list<ItemRecord> m_records; // stable addresses: the tree items point at them
    const CXmlDocument& m_document;
    IConfigPrompts& m_prompts;
};
