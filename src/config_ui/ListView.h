#pragma once
// The sorted list box of the choice dialog as its logic sees it.

#include <cstdint>
#include <string>

class IListView {
public:
    virtual ~IListView() = default;
    // Adds a UTF-8 entry in sorted position and returns that position.
    virtual int AddString(const std::string& text) = 0;
    virtual void SetItemData(int index, std::intptr_t data) = 0;
    virtual void SetCurSel(int index) = 0;
    // -1 when nothing is selected.
    virtual int GetCurSel() const = 0;
    // -1 when the index holds no entry.
    virtual std::intptr_t GetItemData(int index) const = 0;
};
