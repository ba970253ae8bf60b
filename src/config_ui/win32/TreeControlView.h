/*
 * Declares the tree-control adapter. Attach must give it the control's window before any other
 * call, since each method sends its message to that handle.
 */
#pragma once
// ITreeView over a SysTreeView32 control, through its Unicode messages.

#include "config_ui/TreeView.h"

#include <windows.h>

class CTreeControlView : public ITreeView {
public:
    void Attach(HWND hTree) { m_hTree = hTree; }

    TreeItem InsertItem(TreeItem parent, const std::string& label, std::uintptr_t data) override;
    void SetItemText(TreeItem item, const std::string& label) override;
    void DeleteItem(TreeItem item) override;
    std::uintptr_t GetItemData(TreeItem item) const override;
    TreeItem GetFirstChild(TreeItem item) const override;
    TreeItem GetNextSibling(TreeItem item) const override;
    bool HasChildren(TreeItem item) const override;
    TreeItem GetSelection() const override;
    void Select(TreeItem item) override;
    void Expand(TreeItem item) override;
    void Show() override;

private:
    // Null until Attach. The handle is not owned, so the adapter never destroys the window.
    HWND m_hTree = nullptr;
};
