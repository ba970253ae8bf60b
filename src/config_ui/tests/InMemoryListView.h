/*
 * Imitates a sorted list box for tests. AddString inserts each text at its sorted place and
 * returns that index. Item data and a selection index are kept beside the texts, and reads of an
 * index out of range give -1.
 */
#pragma once
// A sorted list box kept in memory (byte order of the UTF-8 texts, as for plain names).

#include "config_ui/ListView.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

class CInMemoryListView : public IListView {
public:
    int AddString(const std::string& text) override {
        // upper_bound places a duplicate after the texts equal to it. Adding "b" to {"a","b","c"}
        // returns 2, and indices 0 and 1 keep their entries.
        auto pos =
            std::upper_bound(m_entries.begin(), m_entries.end(), text,
                             [](const std::string& t, const Entry& e) { return t < e.first; });
        pos = m_entries.insert(pos, Entry{text, 0});
        return static_cast<int>(pos - m_entries.begin());
    }
    void SetItemData(int index, std::intptr_t data) override { m_entries.at(index).second = data; }
    // An index outside 0..Count()-1 clears the selection to -1 instead of failing.
    void SetCurSel(int index) override { m_selection = index >= 0 && index < Count() ? index : -1; }
    int GetCurSel() const override { return m_selection; }
    std::intptr_t GetItemData(int index) const override {
        return index >= 0 && index < Count() ? m_entries[index].second : -1;
    }

    int Count() const { return static_cast<int>(m_entries.size()); }
    const std::string& Text(int index) const { return m_entries.at(index).first; }

private:
    using Entry = std::pair<std::string, std::intptr_t>;
    std::vector<Entry> m_entries;
    int m_selection = -1;
};
