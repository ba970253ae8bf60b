/*
 * Turns each ITreeView request into one message sent synchronously to the tree control in m_hTree.
 * Labels go from UTF-8 to UTF-16 through Widen, and TreeItem values pass to and from HTREEITEM
 * handles through the two casts below. Each item carries a caller-chosen integer in its lParam,
 * which is set at insertion and read back by GetItemData. Traversal uses TVM_GETNEXTITEM, whose
 * null result comes back as a TreeItem of 0, meaning no item.
 */
#include "config_ui/win32/TreeControlView.h"

#include "config_ui/win32/WideText.h"

#include <commctrl.h>

#include <stdexcept>

namespace {

HTREEITEM Handle(TreeItem item) {
    return reinterpret_cast<HTREEITEM>(item);
}
TreeItem Item(LRESULT handle) {
    return static_cast<TreeItem>(handle);
}

} // namespace

TreeItem CTreeControlView::InsertItem(TreeItem parent, const std::string& label,
                                      std::uintptr_t data) {
    std::wstring text = Widen(label);
    TVINSERTSTRUCTW insert = {};
    // A parent of 0 inserts at the top level, and TVI_LAST appends, so siblings keep the order in
    // which they were inserted.
    insert.hParent = parent ? Handle(parent) : TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    // The buffer only has to outlive the SendMessageW call, during which the control copies the
    // text.
    insert.item.pszText = text.data();
    insert.item.lParam = static_cast<LPARAM>(data);
    TreeItem item =
        Item(SendMessageW(m_hTree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    // A null handle means the control refused the item; unlike the other methods here, this one
    // throws instead of returning 0.
    if (item == 0)
        throw std::runtime_error("tree item could not be inserted");
    return item;
}

void CTreeControlView::SetItemText(TreeItem item, const std::string& label) {
    std::wstring text = Widen(label);
    TVITEMW tvItem = {};
    tvItem.mask = TVIF_TEXT;
    tvItem.hItem = Handle(item);
    tvItem.pszText = text.data();
    SendMessageW(m_hTree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&tvItem));
}

void CTreeControlView::DeleteItem(TreeItem item) {
    SendMessageW(m_hTree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(Handle(item)));
}

std::uintptr_t CTreeControlView::GetItemData(TreeItem item) const {
    TVITEMW tvItem = {};
    tvItem.mask = TVIF_PARAM;
    tvItem.hItem = Handle(item);
    // The result is 0 both when the message fails and for an item inserted with data 0.
    if (!SendMessageW(m_hTree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tvItem)))
        return 0;
    return static_cast<std::uintptr_t>(tvItem.lParam);
}

TreeItem CTreeControlView::GetFirstChild(TreeItem item) const {
    return Item(
        SendMessageW(m_hTree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(Handle(item))));
}

TreeItem CTreeControlView::GetNextSibling(TreeItem item) const {
    return Item(
        SendMessageW(m_hTree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(Handle(item))));
}

bool CTreeControlView::HasChildren(TreeItem item) const {
    // An item counts as having children only when the control actually holds a first child under
    // it.
    return GetFirstChild(item) != 0;
}

TreeItem CTreeControlView::GetSelection() const {
    return Item(SendMessageW(m_hTree, TVM_GETNEXTITEM, TVGN_CARET, 0));
}

void CTreeControlView::Select(TreeItem item) {
    SendMessageW(m_hTree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Handle(item)));
}

void CTreeControlView::Expand(TreeItem item) {
    SendMessageW(m_hTree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(Handle(item)));
}

void CTreeControlView::Show() {
    ShowWindow(m_hTree, SW_SHOW);
}
