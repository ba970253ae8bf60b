#include "run_command.h"

#include "Component.h"
#include "ConsoleLog.h"
#include "DiagnosticTail.h"
#include "EventSink.h"
#include "HiddenWindow.h"
#include "ParamFile.h"
#include "component/win32/RodaradoZovida_h.h"

#include <memory>
#include <objbase.h>
#include <ocidl.h>
#include <oleauto.h>
#include <windows.h>

namespace {

DWORD g_dwMainThreadId = 0;

void EndMessageLoop() {
    PostThreadMessageW(g_dwMainThreadId, WM_QUIT, 0, 0);
}

BOOL WINAPI OnConsoleControl(DWORD dwCtrlType) {
    if (dwCtrlType == CTRL_C_EVENT || dwCtrlType == CTRL_BREAK_EVENT ||
        dwCtrlType == CTRL_CLOSE_EVENT) {
        EndMessageLoop();
        return TRUE;
    }
    return FALSE;
}

// Reads standard input until its end; what is read is ignored. A host run from a script
// ends when the script closes its input, one run by hand on Ctrl+Z Enter or Ctrl+C.
DWORD WINAPI WatchInput(void*) {
    HANDLE hIn = GetStdHandle(STD_INPUT_HANDLE);
    char buffer[256];
    DWORD dwRead = 0;
    while (ReadFile(hIn, buffer, sizeof buffer, &dwRead, nullptr) && dwRead > 0) {
    }
    EndMessageLoop();
    return 0;
}

void StartInputWatch() {
    HANDLE hIn = GetStdHandle(STD_INPUT_HANDLE);
    if (hIn == nullptr || hIn == INVALID_HANDLE_VALUE)
        return; // no input at all: only Ctrl+C ends the run
    HANDLE hThread = CreateThread(nullptr, 0, WatchInput, nullptr, 0, nullptr);
    if (hThread != nullptr)
        CloseHandle(hThread);
}

// The event connection: advised on construction, unadvised on destruction.
class CEventConnection {
public:
    CEventConnection(IUnknown* pComponent, IDispatch* pSink) {
        IConnectionPointContainer* pContainer = nullptr;
        m_hr = pComponent->QueryInterface(IID_IConnectionPointContainer,
                                          reinterpret_cast<void**>(&pContainer));
        if (FAILED(m_hr))
            return;
        m_hr = pContainer->FindConnectionPoint(DIID__IJoystickEvents, &m_pPoint);
        pContainer->Release();
        if (SUCCEEDED(m_hr))
            m_hr = m_pPoint->Advise(pSink, &m_dwCookie);
    }
    ~CEventConnection() {
        if (m_pPoint == nullptr)
            return;
        if (SUCCEEDED(m_hr))
            m_pPoint->Unadvise(m_dwCookie);
        m_pPoint->Release();
    }
    CEventConnection(const CEventConnection&) = delete;
    CEventConnection& operator=(const CEventConnection&) = delete;
    HRESULT Result() const { return m_hr; }

private:
    IConnectionPoint* m_pPoint = nullptr;
    DWORD m_dwCookie = 0;
    HRESULT m_hr = E_FAIL;
};

// How often the component's diagnostic lines are looked for while the joystick runs.
constexpr UINT kDiagnosticPollMs = 100;

int RunWithComponent(IJoystick* pJoystick, HWND hWnd, const std::wstring& strText,
                     CDiagnosticTail* pTail) {
    CEventSink* pSink = new CEventSink;
    CEventConnection connection(pJoystick, pSink);
    pSink->Release(); // the connection holds it now
    if (FAILED(connection.Result())) {
        PrintError("cannot connect the event sink to the component");
        return kExitFailure;
    }
    BSTR bstrParams = SysAllocStringLen(strText.data(), static_cast<UINT>(strText.size()));
    HRESULT hr = pJoystick->Init(reinterpret_cast<UINT_PTR>(hWnd), bstrParams);
    SysFreeString(bstrParams);
    if (pTail != nullptr)
        pTail->PrintNewLines();
    if (FAILED(hr)) {
        PrintError(pTail != nullptr
                       ? "Init failed; the diagnostic line above says why."
                       : "Init failed. Usual causes: no game controller is attached, or the "
                         "parameter document does not load (not well-formed XML, a required "
                         "element missing or empty, a number that does not convert, no camera "
                         "with a button). Run without --quiet to see why.");
        return kExitInitFailed;
    }
    PrintError("running; end of input or Ctrl+C stops");
    StartInputWatch();
    // A thread timer: its WM_TIMER comes through this loop, between the events' lines.
    const UINT_PTR nTimer = pTail != nullptr ? SetTimer(nullptr, 0, kDiagnosticPollMs, nullptr) : 0;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER && msg.hwnd == nullptr && pTail != nullptr) {
            pTail->PrintNewLines();
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (nTimer != 0)
        KillTimer(nullptr, nTimer);
    if (pTail != nullptr)
        pTail->PrintNewLines();
    return kExitOk;
}

} // namespace

int RunRunCommand(const std::wstring& strParamsPath, bool bQuiet) {
    std::wstring strText;
    std::string strError;
    if (!ReadParamFile(strParamsPath, strText, strError)) {
        PrintError(strError);
        return kExitParamFile;
    }
    g_dwMainThreadId = GetCurrentThreadId();
    // Touch the message queue so that PostThreadMessage reaches this thread from the start.
    MSG msg;
    PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);

    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        PrintError("COM cannot be initialised");
        return kExitFailure;
    }
    int nExit = kExitFailure;
    std::unique_ptr<CDiagnosticTail> pTail;
    if (!bQuiet)
        pTail = std::make_unique<CDiagnosticTail>();
    // The joystick is bound to this window: it outlives the component.
    CHiddenWindow window;
    IJoystick* pJoystick = nullptr;
    if (window.Handle() == nullptr) {
        PrintError("cannot create the host window");
    } else if (FAILED(CreateJoystickComponent(IID_IJoystick, reinterpret_cast<void**>(&pJoystick),
                                              strError))) {
        PrintError(strError);
        nExit = kExitNotRegistered;
    } else {
        nExit = RunWithComponent(pJoystick, window.Handle(), strText, pTail.get());
        // The last reference: the component stops its input thread before it goes.
        pJoystick->Release();
        if (pTail)
            pTail->PrintNewLines(); // the rest movements' failures, if any
        if (nExit == kExitOk)
            PrintError("stopped");
    }
    CoUninitialize();
    SetConsoleCtrlHandler(OnConsoleControl, FALSE);
    return nExit;
}
