#pragma once
// The tree control as the configuration logic sees it. Items are opaque handles (0 = none);
// each item may carry one pointer-sized datum. The Win32 dialog maps this onto the
// SysTreeView32 control, the tests onto an in-memory tree.

#include <cstdint>
#include <string>

using TreeItem = std::uintptr_t;

class ITreeView {
public:
    virtual ~ITreeView() = default;
    // Appends an item with a UTF-8 label as the last child of parent (0: top level).
    virtual TreeItem InsertItem(TreeItem parent, const std::string& label, std::uintptr_t data) = 0;
    virtual void SetItemText(TreeItem item, const std::string& label) = 0;
    // Removes the item together with its descendants.
    virtual void DeleteItem(TreeItem item) = 0;
    virtual std::uintptr_t GetItemData(TreeItem item) const = 0;
    virtual TreeItem GetFirstChild(TreeItem item) const = 0;
    // The item after item under the same parent; 0 for the last.
    virtual TreeItem GetNextSibling(TreeItem item) const = 0;
    virtual bool HasChildren(TreeItem item) const = 0;
    virtual TreeItem GetSelection() const = 0;
    // Selects item (0 clears the selection); the owner hears of every change.
    virtual void Select(TreeItem item) = 0;
    virtual void Expand(TreeItem item) = 0;
    virtual void Show() = 0;
};
