/*
 * Forwards each IListView call as a Unicode list box message to the attached control. UTF-8 text
 * is converted with Widen, and the control's LB_ERR result is mapped to -1.
 */
#include "config_ui/win32/ListBoxView.h"

#include "config_ui/win32/WideText.h"

#include <stdexcept>

int CListBoxView::AddString(const std::string& text) {
    std::wstring wide = Widen(text);
    // A sorted list box returns the index where it placed the text, not the count. LB_ERR and
    // LB_ERRSPACE are both negative and become an exception.
    LRESULT index = SendMessageW(m_hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    if (index < 0)
        throw std::runtime_error("list entry could not be added");
    return static_cast<int>(index);
}

void CListBoxView::SetItemData(int index, std::intptr_t data) {
    SendMessageW(m_hList, LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
}

void CListBoxView::SetCurSel(int index) {
    SendMessageW(m_hList, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int CListBoxView::GetCurSel() const {
    LRESULT index = SendMessageW(m_hList, LB_GETCURSEL, 0, 0);
    return index == LB_ERR ? -1 : static_cast<int>(index);
}

std::intptr_t CListBoxView::GetItemData(int index) const {
    LRESULT data = SendMessageW(m_hList, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    // Stored data of -1 reads back the same as an invalid index.
    return data == LB_ERR ? -1 : static_cast<std::intptr_t>(data);
}
