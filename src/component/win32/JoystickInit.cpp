#include "component/win32/Joystick.h"

#include "diag/Diagnostics.h"
#include "input/JoystickDevice.h"
#include "params/ParamDocument.h"
#include "params/ParamError.h"

#include <oleauto.h>

#include <exception>

// Init binds the object to the host window's joystick and to the parameter document, and
// starts delivering input to it. Choices this object makes where hosts could differ:
// - A second Init on an object that runs is refused with E_FAIL and changes nothing: the
//   input thread reads the table without a lock, so it is never rebuilt under it. Two Init
//   calls racing on one object: exactly one runs, the other fails. After a failed Init the
//   host may call Init again; the object then uses the device reference it already holds.
// - An input thread that cannot start fails Init and leaves the object as before it.
// - Init and Config share one device reference: whichever comes first takes it, the other
//   uses it (also when they race), and it is given back once, when the object goes
//   (Joystick.cpp).
// - A binding to a button the controller does not have is ignored; a document that leaves no
//   camera to start with makes Init fail, so a running object always has a current camera
//   (params/RuntimeBinding.h).
// - Input stops reaching the object before it is freed: the destructor's Stop returns
//   only once the input thread no longer calls it, even when another holder keeps the
//   shared device running.

namespace {

// One diagnostic line per failed Init: what went wrong and what to check.
HRESULT InitFailed(const char* pszKind, const std::string& strCause) noexcept {
    try {
        diag::Report(std::string("Init ") + pszKind, "Init failed: " + strCause);
    } catch (...) {
    }
    return E_FAIL;
}

std::string ParamErrorHint(ParamErrc code) {
    switch (code) {
    case ParamErrc::kEngineUnavailable:
        return "; install MSXML 4 or MSXML 6";
    case ParamErrc::kNoCamera:
        return "; bind a camera to a button in the configuration";
    case ParamErrc::kBindFailed:
    case ParamErrc::kPlatform:
        return "";
    default:
        return "; check the parameter document";
    }
}

} // namespace

HRESULT CJoystick::Init(UINT_PTR hWnd, BSTR bstrJoystickParams) {
    // One Init at a time per object, even from two threads of a host that breaks the
    // apartment rule: the loser would otherwise build a second table and start input twice.
    int nState = kNotStarted;
    if (!m_initState.compare_exchange_strong(nState, kStarting))
        return InitFailed("twice", nState == kRunning
                                       ? "the object already runs; Init is called once per object"
                                       : "another Init of this object is still running; Init is "
                                         "called once per object, on one thread");
    const HRESULT hr = InitOnce(hWnd, bstrJoystickParams);
    m_initState = hr == S_OK ? kRunning : kNotStarted;
    if (hr != S_OK)
        return hr;
    try {
        m_dispatch.ReportInit();
    } catch (...) {
        // The joystick runs; a host event that could not be sent does not undo that.
    }
    return S_OK;
}

HRESULT CJoystick::InitOnce(UINT_PTR hWnd, BSTR bstrJoystickParams) {
    CJoystickDevice* pDevice = nullptr;
    try {
        pDevice = TakeDevice(hWnd);
    } catch (...) {
        return InitFailed("memory", "out of memory"); // nothing may escape a COM method
    }
    if (!pDevice) // no controller: the document is not looked at
        return InitFailed("no controller",
                          "no game controller could be opened; check that one is plugged in");
    try {
        CParamDocument document;
        const auto* pText = reinterpret_cast<const char16_t*>(bstrJoystickParams);
        document.Load(pText ? std::u16string(pText, SysStringLen(bstrJoystickParams))
                            : std::u16string());
        m_dispatch.Load(document, static_cast<int>(pDevice->ButtonCount()));
        if (!pDevice->Start(&m_input)) {
            m_dispatch.Unload();
            return InitFailed("thread", "the input thread could not start (the process is out "
                                        "of threads or memory); nothing will react until Init "
                                        "is called again");
        }
    } catch (const CParamError& error) {
        m_dispatch.Unload(); // the thread did not start: the object is not running
        return InitFailed("document", std::string(error.what()) + ParamErrorHint(error.Code()));
    } catch (int nCode) {
        m_dispatch.Unload();
        return InitFailed("code", nCode == 125 ? "Windows Sockets could not start"
                                               : "error " + std::to_string(nCode));
    } catch (const std::exception& error) {
        m_dispatch.Unload();
        return InitFailed("exception", error.what());
    } catch (...) {
        m_dispatch.Unload();
        return InitFailed("other", "unexpected failure");
    }
    return S_OK;
}
