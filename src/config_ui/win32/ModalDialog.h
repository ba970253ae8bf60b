#pragma once
// A modal dialog from a template of this module's resources, with one guarantee the
// platform's dialog procedure cannot give: a failure raised in a handler never crosses the
// dialog procedure. It ends the dialog instead and is raised again by RunModal once the
// modal loop has returned, so nested dialogs pass it outwards one level at a time.

#include <windows.h>

#include <atomic>
#include <exception>

class CModalDialog {
public:
    CModalDialog(const CModalDialog&) = delete;
    CModalDialog& operator=(const CModalDialog&) = delete;

    // Shows the dialog owned by the calling thread's active window and returns the result
    // given to End, or -1 when it could not be shown. Rethrows a handler's failure.
    INT_PTR RunModal(int templateId);

    // The dialog window while it exists, else null. Readable from any thread.
    HWND Window() const { return m_hWnd.load(); }

protected:
    CModalDialog() = default;
    virtual ~CModalDialog() = default;

    // Handlers, called on the dialog's thread. OnInitDialog's result is WM_INITDIALOG's;
    // the others return true when they handled the message.
    virtual BOOL OnInitDialog() { return TRUE; }
    virtual bool OnCommand(int /*id*/, int /*code*/) { return false; }
    virtual bool OnNotify(const NMHDR& /*header*/) { return false; }
    virtual bool OnMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) { return false; }

    void End(INT_PTR result) { EndDialog(Window(), result); }
    HWND Item(int id) const { return GetDlgItem(Window(), id); }

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    std::atomic<HWND> m_hWnd{nullptr};
    std::exception_ptr m_pError;
};

// The module whose resources hold the dialog templates and strings: the one this code is
// linked into (the component DLL, or a test program).
HINSTANCE ResourceModule();
