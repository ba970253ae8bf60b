/*
 * Builds the choice dialog. Caption and label are loaded from the module's string table for the
 * given kind. At initialisation the list box is attached and filled by CChoiceParamImp, and OK
 * runs its button capture before the dialog closes.
 */
#include "config_ui/win32/ChoiceParamDlg.h"

namespace {

// A string of the module's table; empty when it cannot be loaded (or for id 0).
std::wstring LoadModuleString(int id) {
    const wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW stores a read-only pointer into the resource and
    // returns the length. That text is not null-terminated, hence the copy bounded by length.
    int length = id ? LoadStringW(ResourceModule(), static_cast<UINT>(id),
                                  reinterpret_cast<LPWSTR>(&text), 0)
                    : 0;
    return length > 0 ? std::wstring(text, static_cast<std::size_t>(length)) : std::wstring();
}

} // namespace

CChoiceParamDlg::CChoiceParamDlg(int kind, const CXmlNodeList& items, std::function<int()> capture)
    : m_strLabel(LoadModuleString(ChoiceTextIdsForKind(kind).label)),
      m_strCaption(LoadModuleString(ChoiceTextIdsForKind(kind).caption)),
      m_choice(items, std::move(capture)) {}

BOOL CChoiceParamDlg::OnInitDialog() {
    SetWindowTextW(Window(), m_strCaption.c_str());
    SetDlgItemTextW(Window(), IDC_PARAM_LABEL, m_strLabel.c_str());
    m_list.Attach(Item(IDC_PARAM_LIST));
    m_choice.FillList(m_list);
    return TRUE;
}

bool CChoiceParamDlg::OnCommand(int id, int code) {
    // Only button clicks are handled; other notifications from the controls get the default
    // handling.
    if (code != BN_CLICKED)
        return false;
    if (id == IDOK) {
        // If the capture throws, CModalDialog ends the dialog and RunModal rethrows the failure.
        m_choice.ChooseButton();
        End(IDOK);
        return true;
    }
    if (id == IDCANCEL) {
        End(IDCANCEL);
        return true;
    }
    return false;
}
