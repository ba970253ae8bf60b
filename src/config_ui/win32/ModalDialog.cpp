/*
 * Runs a modal dialog whose procedure routes messages to the virtual handlers of the CModalDialog
 * passed as the creation parameter. That pointer is stored in the window's DWLP_USER slot at
 * WM_INITDIALOG. A handler's exception is caught in DialogProc, kept in m_pError and ends the
 * dialog with -1. RunModal rethrows it once DialogBoxParamW has returned, so it never unwinds
 * through the platform's frames.
 */
#include "config_ui/win32/ModalDialog.h"

#include "com/ModulePath.h"

HINSTANCE ResourceModule() {
    return ThisModule();
}

INT_PTR CModalDialog::RunModal(int templateId) {
    // Clears any failure left from an earlier run, so only this run's failure is rethrown.
    m_pError = nullptr;
    INT_PTR result =
        DialogBoxParamW(ResourceModule(), MAKEINTRESOURCEW(templateId), GetActiveWindow(),
                        &CModalDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    // Makes Window() report null after the loop, since other threads may read it.
    m_hWnd = nullptr;
    if (m_pError) {
        std::exception_ptr error = m_pError;
        m_pError = nullptr;
        std::rethrow_exception(error);
    }
    return result;
}

INT_PTR CALLBACK CModalDialog::DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CModalDialog*>(GetWindowLongPtrW(hWnd, DWLP_USER));
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<CModalDialog*>(lParam);
        SetWindowLongPtrW(hWnd, DWLP_USER, lParam);
        self->m_hWnd = hWnd;
    }
    if (!self)
        return FALSE; // messages before WM_INITDIALOG take the default handling
    // Cleared at the last message, so callers of Window() on other threads stop using the handle.
    if (message == WM_NCDESTROY) {
        self->m_hWnd = nullptr;
        return FALSE;
    }
    try {
        return self->Dispatch(message, wParam, lParam);
    } catch (...) {
        // Only the first failure is kept; failures in messages handled while the dialog ends are
        // dropped.
        if (!self->m_pError)
            self->m_pError = std::current_exception();
        EndDialog(hWnd, -1);
        return TRUE;
    }
}

INT_PTR CModalDialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog();
    case WM_COMMAND:
        if (OnCommand(LOWORD(wParam), HIWORD(wParam))) {
            // DWLP_MSGRESULT carries the message's result, while TRUE tells the dialog manager
            // that the message was handled.
            SetWindowLongPtrW(Window(), DWLP_MSGRESULT, 0);
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY:
        if (OnNotify(*reinterpret_cast<const NMHDR*>(lParam))) {
            SetWindowLongPtrW(Window(), DWLP_MSGRESULT, 0);
            return TRUE;
        }
        return FALSE;
    default:
        return OnMessage(message, wParam, lParam) ? TRUE : FALSE;
    }
}
