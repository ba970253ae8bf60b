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
//   input thread reads the table without a lock, so it is never rebuilt under it. After a
//   failed Init the host may call Init again; the object then uses the device reference it
//   already holds.
// - Init and Config share one device reference: whichever comes first takes it, the other
//   uses it, and it is given back once, when the object goes (Joystick.cpp).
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
    if (m_dispatch.IsLoaded())
        return InitFailed("twice", "the object already runs; Init is called once per object");
    try {
        if (!m_pJoystickDevice)
            m_pJoystickDevice = GetJoystickDevice(hWnd);
    } catch (...) {
        return InitFailed("memory", "out of memory"); // nothing may escape a COM method
    }
    if (!m_pJoystickDevice) // no controller: the document is not looked at
        return InitFailed("no controller", "no game controller could be opened; check that one "
                                           "is plugged in and no other program holds it");
    try {
        CParamDocument document;
        const auto* pText = reinterpret_cast<const char16_t*>(bstrJoystickParams);
        document.Load(pText ? std::u16string(pText, SysStringLen(bstrJoystickParams))
                            : std::u16string());
        m_dispatch.Load(document, static_cast<int>(m_pJoystickDevice->ButtonCount()));
        m_pJoystickDevice->Start(&m_dispatch);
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
    try {
        m_dispatch.ReportInit();
    } catch (...) {
        // The joystick runs; a host event that could not be sent does not undo that.
    }
    return S_OK;
}
