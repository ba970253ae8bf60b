#include "component/win32/Joystick.h"

#include "input/JoystickDevice.h"
#include "params/ParamDocument.h"

#include <oleauto.h>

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

HRESULT CJoystick::Init(UINT_PTR hWnd, BSTR bstrJoystickParams) {
    if (m_dispatch.IsLoaded())
        return E_FAIL;
    try {
        if (!m_pJoystickDevice)
            m_pJoystickDevice = GetJoystickDevice(hWnd);
    } catch (...) {
        return E_FAIL; // out of memory: nothing may escape a COM method
    }
    if (!m_pJoystickDevice)
        return E_FAIL; // no controller: the document is not looked at
    try {
        CParamDocument document;
        const auto* pText = reinterpret_cast<const char16_t*>(bstrJoystickParams);
        document.Load(pText ? std::u16string(pText, SysStringLen(bstrJoystickParams))
                            : std::u16string());
        m_dispatch.Load(document, static_cast<int>(m_pJoystickDevice->ButtonCount()));
        m_pJoystickDevice->Start(&m_dispatch);
    } catch (...) {
        m_dispatch.Unload(); // the thread did not start: the object is not running
        return E_FAIL;
    }
    try {
        m_dispatch.ReportInit();
    } catch (...) {
        // The joystick runs; a host event that could not be sent does not undo that.
    }
    return S_OK;
}
