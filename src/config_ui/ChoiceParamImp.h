#pragma once
// The list logic of the choice dialog: offers the unbound members of a group, sorted by
// label, and binds a captured button to the chosen one.

#include "config_ui/ListView.h"
#include "params/XmlDocument.h"

#include <functional>

// String table ids of the choice dialog's caption and label for a group kind (3, 5, 7);
// 0 for any other kind (the texts then stay empty).
struct ChoiceTextIds {
    int caption = 0;
    int label = 0;
};
ChoiceTextIds ChoiceTextIdsForKind(int kind);

class CChoiceParamImp {
public:
    // capture returns a 0-based button number, or -1 when nothing was captured.
    CChoiceParamImp(CXmlNodeList items, std::function<int()> capture)
        : m_items(std::move(items)), m_capture(std::move(capture)) {}

    // Adds every item's label (without button) with its index as item data; selects the
    // first entry of the sorted list.
    void FillList(IListView& list);
    // Captures a button for the selected entry and writes it into the item's
    // jbutton_number. 1 when written, 0 otherwise (nothing selected, capture cancelled).
    int ChooseButton();
    // The item that received a button; null until one did.
    CXmlNode GetChosenNode() const { return m_chosen; }

private:
    CXmlNode m_chosen;
    CXmlNodeList m_items;
    IListView* m_pList = nullptr;
    std::function<int()> m_capture;
};
