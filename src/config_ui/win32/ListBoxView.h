#pragma once
// IListView over a sorted list box control, through its Unicode messages.

#include "config_ui/ListView.h"

#include <windows.h>

class CListBoxView : public IListView {
public:
    void Attach(HWND hList) { m_hList = hList; }

    int AddString(const std::string& text) override;
    void SetItemData(int index, std::intptr_t data) override;
    void SetCurSel(int index) override;
    int GetCurSel() const override;
    std::intptr_t GetItemData(int index) const override;

private:
    HWND m_hList = nullptr;
};
