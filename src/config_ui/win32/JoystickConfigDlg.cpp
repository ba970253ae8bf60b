#include "config_ui/win32/JoystickConfigDlg.h"

#include "config_ui/ConfigTexts.h"
#include "config_ui/win32/ChoiceParamDlg.h"
#include "config_ui/win32/JBtnPressDlg.h"
#include "config_ui/win32/WideText.h"
#include "params/ParamDocument.h"
#include "resources/ConfigDialogIds.h"

#include <commctrl.h>

INT_PTR CJoystickConfigDlg::Run() {
    // The tree control's window class must be registered before the template is loaded.
    INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    return RunModal(IDD_JOYSTICK_CONFIG);
}

BOOL CJoystickConfigDlg::OnInitDialog() {
    m_treeView.Attach(Item(IDC_CONFIG_TREE));
    m_tree.BuildTree(m_treeView);
    UpdateActionButtons(0);
    return TRUE;
}

bool CJoystickConfigDlg::OnCommand(int id, int code) {
    if (code != BN_CLICKED)
        return false;
    switch (id) {
    case IDOK:
    case IDCANCEL:
        End(id);
        return true;
    case IDC_ADD_BUTTON:
        m_tree.AddButton();
        return true;
    case IDC_DELETE_BUTTON:
        m_tree.DeleteButton();
        return true;
    case IDC_CHANGE_BUTTON:
        m_tree.ChangeButton();
        return true;
    default:
        return false;
    }
}

bool CJoystickConfigDlg::OnNotify(const NMHDR& header) {
    // The control notifies in the dialog's character set; the item sits in the same place
    // in both forms.
    if (header.idFrom != IDC_CONFIG_TREE ||
        (header.code != TVN_SELCHANGEDW && header.code != TVN_SELCHANGEDA))
        return false;
    const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
    UpdateActionButtons(reinterpret_cast<TreeItem>(change.itemNew.hItem));
    return true;
}

void CJoystickConfigDlg::UpdateActionButtons(TreeItem item) {
    unsigned mask = m_tree.GetAllowedActions(item);
    EnableWindow(Item(IDC_ADD_BUTTON), (mask & kActionAdd) != 0);
    EnableWindow(Item(IDC_DELETE_BUTTON), (mask & kActionDelete) != 0);
    EnableWindow(Item(IDC_CHANGE_BUTTON), (mask & kActionChange) != 0);
}

void CJoystickConfigDlg::ShowMessage(const std::string& text) {
    // The box has no owner, so the platform would leave this dialog usable behind it; a
    // button pressed meanwhile would start a second flow inside the first one.
    HWND hDialog = Window();
    EnableWindow(hDialog, FALSE);
    MessageBoxW(nullptr, Widen(text).c_str(), Widen(config_texts::kMessageCaption).c_str(), MB_OK);
    EnableWindow(hDialog, TRUE);
    SetActiveWindow(hDialog);
}

int CJoystickConfigDlg::CaptureButton() {
    return ::CaptureButton();
}

CXmlNode CJoystickConfigDlg::ChooseMember(int kind, const CXmlNodeList& items) {
    CChoiceParamDlg dialog(kind, items, [] { return ::CaptureButton(); });
    dialog.Run();
    return dialog.GetChosenNode();
}

std::u16string EditParamsInDialog(const std::u16string& entryText) {
    CParamDocument document;
    document.Load(entryText);
    INT_PTR result;
    {
        CJoystickConfigDlg dialog(document.Dom());
        result = dialog.Run();
    }
    return result == IDOK ? document.Dom().SerializeUtf16() : document.Text();
}
