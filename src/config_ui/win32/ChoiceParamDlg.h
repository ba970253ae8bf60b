#pragma once
// The choice dialog: the unbound members of a group in a sorted list; the choose button
// captures a joystick button for the selected member.

#include "config_ui/ChoiceParamImp.h"
#include "config_ui/win32/ListBoxView.h"
#include "config_ui/win32/ModalDialog.h"
#include "resources/ConfigDialogIds.h"

#include <string>

class CChoiceParamDlg : public CModalDialog {
public:
    // kind: the group being assigned to (3, 5, 7), which picks caption and label.
    CChoiceParamDlg(int kind, const CXmlNodeList& items, std::function<int()> capture);

    // Runs the dialog: 1 after the choose button, 2 after Cancel, -1 when not shown.
    INT_PTR Run() { return RunModal(IDD_CHOICE_PARAM); }
    // The member that received a button, or a null node.
    CXmlNode GetChosenNode() const { return m_choice.GetChosenNode(); }

private:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;

    std::wstring m_strLabel;
    std::wstring m_strCaption;
    CChoiceParamImp m_choice;
    CListBoxView m_list;
};
