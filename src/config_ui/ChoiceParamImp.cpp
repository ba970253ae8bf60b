/*
 * Fills the choice dialog's list with item labels and writes a captured button number into the
 * item the user chose.
 */
#include "config_ui/ChoiceParamImp.h"

#include "config_ui/ItemLabel.h"
#include "config_ui/NodeKind.h"
#include "resources/ConfigDialogIds.h"

#include <string>

ChoiceTextIds ChoiceTextIdsForKind(int kind) {
    switch (kind) {
    case kKindCameraGroup:
        return {IDS_CHOICE_CAMERAS_CAPTION, IDS_CHOICE_CAMERAS_LABEL};
    case kKindScriptGroup:
        return {IDS_CHOICE_SCRIPTS_CAPTION, IDS_CHOICE_SCRIPTS_LABEL};
    case kKindPresetGroup:
        return {IDS_CHOICE_PRESETS_CAPTION, IDS_CHOICE_PRESETS_LABEL};
    default:
        return {};
    }
}

// The list is kept so ChooseButton can read the selection later, which means FillList must run
// first.
void CChoiceParamImp::FillList(IListView& list) {
    m_pList = &list;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        int kind = ReadIntAttribute(m_items[i], "node_type");
        int position = list.AddString(BuildItemLabel(m_items[i], kind, false));
        // Each entry keeps its item's index, so the mapping still holds after the list sorts the
        // labels.
        list.SetItemData(position, static_cast<std::intptr_t>(i));
    }
    list.SetCurSel(0);
}

int CChoiceParamImp::ChooseButton() {
    if (!m_pList)
        return 0;
    int selected = m_pList->GetCurSel();
    if (selected < 0)
        return 0;
    std::intptr_t index = m_pList->GetItemData(selected);
    // An entry whose data does not name an item writes nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= m_items.size())
        return 0;
    // Without a capture function, the result counts as nothing captured.
    int number = m_capture ? m_capture() : -1;
    if (number < 0)
        return 0;
    m_chosen = m_items[static_cast<std::size_t>(index)];
    // The number is written as decimal text; for example, button 3 becomes "3".
    RequireChild(m_chosen, "jbutton_number").SetText(std::to_string(number));
    return 1;
}
