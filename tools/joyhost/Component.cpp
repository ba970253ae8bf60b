/*
 * Creates the joystick COM component from its ProgID and turns each failure into a message saying
 * what to do. A failed ProgID lookup means the component is not registered. Class-not-registered,
 * module-not-found or file-not-found from CoCreateInstance means the registration names a DLL that
 * cannot be loaded. Any other failure reports the bare HRESULT.
 */
#include "Component.h"

#include <objbase.h>

#include <cstdio>

namespace {

const wchar_t kProgId[] = L"RodaradoZovida.Joystick";

std::string HresultText(HRESULT hr) {
    char sz[16];
    // The HRESULT is printed as eight hex digits, for example 0x80040154 for REGDB_E_CLASSNOTREG.
    std::snprintf(sz, sizeof sz, "0x%08lX", static_cast<unsigned long>(hr));
    return sz;
}

} // namespace

HRESULT CreateJoystickComponent(REFIID riid, void** ppv, std::string& strError) {
    *ppv = nullptr;
    CLSID clsid;
    HRESULT hr = CLSIDFromProgID(kProgId, &clsid);
    if (FAILED(hr)) {
        strError = "the component is not registered (no ProgID \"RodaradoZovida.Joystick\"). "
                   "Register it first: regsvr32 RodaradoZovida.dll";
        return hr;
    }
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, riid, ppv);
    if (hr == REGDB_E_CLASSNOTREG || hr == HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND) ||
        hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) {
        strError = "the component is registered but its DLL cannot be loaded (" + HresultText(hr) +
                   "). Register it again: regsvr32 RodaradoZovida.dll";
    } else if (FAILED(hr)) {
        strError = "the component cannot be created (" + HresultText(hr) + ")";
    }
    // The HRESULT is returned unchanged. strError is set only on failure and left untouched on
    // success.
    return hr;
}
