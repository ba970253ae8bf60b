#pragma once
// A tree view kept in memory, so that the configuration logic can be tested without a
// window system. Dump() lists the items depth first as "<depth>|<label>" lines.

#include "config_ui/TreeView.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

class CInMemoryTreeView : public ITreeView {
public:
    struct Item {
        TreeItem parent = 0;
        std::string label;
        std::uintptr_t data = 0;
        std::vector<TreeItem> children;
        bool expanded = false;
    };

    TreeItem InsertItem(TreeItem parent, const std::string& label, std::uintptr_t data) override {
        TreeItem id = m_next++;
        m_items[id] = Item{parent, label, data, {}, false};
        ChildrenOf(parent).push_back(id);
        return id;
    }
    void SetItemText(TreeItem item, const std::string& label) override {
        m_items.at(item).label = label;
    }
    void DeleteItem(TreeItem item) override {
        Item& it = m_items.at(item);
        while (!it.children.empty())
            DeleteItem(it.children.front());
        auto& siblings = ChildrenOf(it.parent);
        siblings.erase(std::find(siblings.begin(), siblings.end(), item));
        if (m_selection == item)
            m_selection = 0;
        m_items.erase(item);
    }
    std::uintptr_t GetItemData(TreeItem item) const override { return m_items.at(item).data; }
    TreeItem GetFirstChild(TreeItem item) const override {
        const auto& c = m_items.at(item).children;
        return c.empty() ? 0 : c.front();
    }
    bool HasChildren(TreeItem item) const override { return !m_items.at(item).children.empty(); }
    TreeItem GetSelection() const override { return m_selection; }
    void Select(TreeItem item) override {
        if (item != 0)
            m_items.at(item); // a stale handle is a fault of the caller
        m_selection = item;
        ++m_selectionChanges;
    }
    void Expand(TreeItem item) override { m_items.at(item).expanded = true; }
    void Show() override { m_shown = true; }

    // Test helpers.
    bool Exists(TreeItem item) const { return m_items.count(item) != 0; }
    const Item& Get(TreeItem item) const { return m_items.at(item); }
    TreeItem Root() const { return m_roots.empty() ? 0 : m_roots.front(); }
    // The first item, depth first, whose label is exactly label; 0 when none.
    TreeItem Find(const std::string& label) const {
        for (TreeItem r : m_roots)
            if (TreeItem found = FindBelow(r, label))
                return found;
        return 0;
    }
    std::vector<std::string> Dump() const {
        std::vector<std::string> out;
        for (TreeItem r : m_roots)
            DumpBelow(r, 0, out);
        return out;
    }
    bool Shown() const { return m_shown; }
    int SelectionChanges() const { return m_selectionChanges; }

private:
    std::vector<TreeItem>& ChildrenOf(TreeItem parent) {
        return parent == 0 ? m_roots : m_items.at(parent).children;
    }
    TreeItem FindBelow(TreeItem item, const std::string& label) const {
        const Item& it = m_items.at(item);
        if (it.label == label)
            return item;
        for (TreeItem c : it.children)
            if (TreeItem found = FindBelow(c, label))
                return found;
        return 0;
    }
    void DumpBelow(TreeItem item, int depth, std::vector<std::string>& out) const {
        const Item& it = m_items.at(item);
        out.push_back(std::to_string(depth) + "|" + it.label);
        for (TreeItem c : it.children)
            DumpBelow(c, depth + 1, out);
    }

    std::map<TreeItem, Item> m_items;
    std::vector<TreeItem> m_roots;
    TreeItem m_next = 1;
    TreeItem m_selection = 0;
    int m_selectionChanges = 0;
    bool m_shown = false;
};
