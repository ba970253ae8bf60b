/*
 * Keeps a tree of items in a map keyed by handles that start at 1. Handle 0 means no item, and as
 * a parent it means the top level, whose children are kept in m_roots. Each item records its
 * parent and its ordered children, so sibling walks, deletion and the depth-first listing all go
 * through ChildrenOf and DepthFirst. Selection, expansion and showing are only recorded, as state
 * the tests read back.
 */
#pragma once
// A tree view kept in memory, so that the configuration logic can be tested without a
// window system. Dump() lists the items depth first as "<depth>|<label>" lines. Nothing
// here recurses: trees may be as deep as a document nests its groups.

#include "config_ui/TreeView.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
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
        // Handles are never reused, so the handle of a deleted item stays unknown to m_items and
        // at() throws on it.
        TreeItem id = m_next++;
        m_items[id] = Item{parent, label, data, {}, false};
        // The new item goes last among its siblings, so insertion order is sibling order.
        ChildrenOf(parent).push_back(id);
        return id;
    }
    void SetItemText(TreeItem item, const std::string& label) override {
        m_items.at(item).label = label;
    }
    void DeleteItem(TreeItem item) override {
        // Unlinks the item from its parent first, then removes it and every descendant. A
        // selection anywhere in the removed subtree falls back to 0.
        auto& siblings = ChildrenOf(m_items.at(item).parent);
        siblings.erase(std::find(siblings.begin(), siblings.end(), item));
        for (const auto& gone : DepthFirst({item})) {
            if (m_selection == gone.first)
                m_selection = 0;
            m_items.erase(gone.first);
        }
    }
    std::uintptr_t GetItemData(TreeItem item) const override { return m_items.at(item).data; }
    TreeItem GetFirstChild(TreeItem item) const override {
        const auto& c = m_items.at(item).children;
        return c.empty() ? 0 : c.front();
    }
    TreeItem GetNextSibling(TreeItem item) const override {
        const auto& siblings = ChildrenOf(m_items.at(item).parent);
        // With siblings {4,7}, the next sibling of 4 is 7 and the next sibling of 7 is 0.
        auto next = std::find(siblings.begin(), siblings.end(), item) + 1;
        return next == siblings.end() ? 0 : *next;
    }
    bool HasChildren(TreeItem item) const override { return !m_items.at(item).children.empty(); }
    TreeItem GetSelection() const override { return m_selection; }
    void Select(TreeItem item) override {
        // at() throws on an unknown handle before the selection changes. Selecting 0 clears the
        // selection and still counts as a change.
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
    // Gives only the first top-level item; Find and Dump walk all of m_roots.
    TreeItem Root() const { return m_roots.empty() ? 0 : m_roots.front(); }
    // The first item, depth first, whose label is exactly label; 0 when none.
    TreeItem Find(const std::string& label) const {
        for (const auto& entry : DepthFirst(m_roots))
            if (m_items.at(entry.first).label == label)
                return entry.first;
        return 0;
    }
    std::vector<std::string> Dump() const {
        std::vector<std::string> out;
        for (auto [item, depth] : DepthFirst(m_roots))
            out.push_back(std::to_string(depth) + "|" + m_items.at(item).label);
        return out;
    }
    // Every item with its depth, depth first in sibling order.
    std::vector<std::pair<TreeItem, int>> DepthFirst(const std::vector<TreeItem>& tops) const {
        std::vector<std::pair<TreeItem, int>> order;
        std::vector<std::pair<TreeItem, int>> pending;
        // Tops are pushed in reverse so the first one is popped first. Each popped item's children
        // are pushed in reverse at depth+1, which gives preorder. Example: root 1 with children 2
        // and 3, where 2 has child 4, yields (1,0),(2,1),(4,2),(3,1).
        for (auto top = tops.rbegin(); top != tops.rend(); ++top)
            pending.emplace_back(*top, 0);
        while (!pending.empty()) {
            auto [item, depth] = pending.back();
            pending.pop_back();
            order.emplace_back(item, depth);
            const auto& children = m_items.at(item).children;
            for (auto child = children.rbegin(); child != children.rend(); ++child)
                pending.emplace_back(*child, depth + 1);
        }
        return order;
    }
    bool Shown() const { return m_shown; }
    int SelectionChanges() const { return m_selectionChanges; }

private:
    // Parent 0 selects the top-level list, so callers need no special case for roots.
    std::vector<TreeItem>& ChildrenOf(TreeItem parent) {
        return parent == 0 ? m_roots : m_items.at(parent).children;
    }
    const std::vector<TreeItem>& ChildrenOf(TreeItem parent) const {
        return parent == 0 ? m_roots : m_items.at(parent).children;
    }

    std::map<TreeItem, Item> m_items;
    std::vector<TreeItem> m_roots;
    TreeItem m_next = 1;
    TreeItem m_selection = 0;
    // Counts every Select call, including repeats of the same item and selections of 0.
    int m_selectionChanges = 0;
    bool m_shown = false;
};
