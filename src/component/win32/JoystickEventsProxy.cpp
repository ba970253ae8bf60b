/*
 * Turns host-event reports into IDispatch::Invoke calls on every connected _IJoystickEvents sink.
 * The four camera events share FireCameraEvent, which passes the camera id as a single VT_I4
 * argument. Fire_OnScript builds its own BSTR and VT_UI4 pair for each sink and clears them after
 * the call. InvokeSink wraps the arguments in DISPPARAMS and calls the method by dispatch id.
 * OnScript first converts the UTF-8 name into a BSTR.
 */
#include "component/win32/JoystickEventsProxy.h"

#include "com/Bstr.h"
#include "component/win32/RodaradoZovida_h.h"

#include <new>

namespace {

// Dispatch ids used to invoke the sinks; a sink only gets the right method when these match the
// ids of _IJoystickEvents' methods.
enum : DISPID {
    kDispidOnRec = 1,
    kDispidOnDetect = 2,
    kDispidOnScript = 3,
    kDispidOnCameraChange = 4,
    kDispidOnJoystickInit = 5,
};

HRESULT InvokeSink(IUnknown* pSink, DISPID dispid, VARIANT* pArgs, UINT cArgs) {
    // The stored pointer is what the sink gave for _IJoystickEvents: a dispatch interface.
    auto* pDispatch = static_cast<IDispatch*>(pSink);
    // The arguments are positional only, so there are no named-argument ids and their count is 0.
    DISPPARAMS params = {pArgs, nullptr, cArgs, 0};
    return pDispatch->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                             nullptr, nullptr, nullptr);
}

} // namespace

CProxy_IJoystickEvents::CProxy_IJoystickEvents(IUnknown* pOwner,
                                               IConnectionPointContainer* pContainer,
                                               CModuleLock& moduleLock)
    : CConnectionPoint(DIID__IJoystickEvents, pOwner, pContainer, moduleLock) {}

HRESULT CProxy_IJoystickEvents::FireCameraEvent(DISPID dispid, int iCamID) {
    HRESULT hr = S_OK;
    try {
        for (const CComPtr<IUnknown>& pSink : Sinks()) {
            VARIANT arg;
            VariantInit(&arg);
            arg.vt = VT_I4;
            arg.lVal = iCamID;
            // A failing sink does not stop the loop; the remaining sinks are still called.
            hr = InvokeSink(pSink.Get(), dispid, &arg, 1);
        }
    } catch (const std::bad_alloc&) {
        // An allocation failure ends the firing, so sinks not yet reached do not get this event.
        return E_OUTOFMEMORY;
    }
    return hr;
}

HRESULT CProxy_IJoystickEvents::Fire_OnRec(int iCamID) {
    return FireCameraEvent(kDispidOnRec, iCamID);
}

HRESULT CProxy_IJoystickEvents::Fire_OnDetect(int iCamID) {
    return FireCameraEvent(kDispidOnDetect, iCamID);
}

HRESULT CProxy_IJoystickEvents::Fire_OnCameraChange(int iCamID) {
    return FireCameraEvent(kDispidOnCameraChange, iCamID);
}

HRESULT CProxy_IJoystickEvents::Fire_OnJoystickInit(int iCamID) {
    return FireCameraEvent(kDispidOnJoystickInit, iCamID);
}

HRESULT CProxy_IJoystickEvents::Fire_OnScript(ULONG ulScriptID, const wchar_t* wcsScriptName) {
    HRESULT hr = S_OK;
    try {
        for (const CComPtr<IUnknown>& pSink : Sinks()) {
            // Arguments go last parameter first. Every sink gets a string of its own.
            VARIANT args[2];
            VariantInit(&args[0]);
            VariantInit(&args[1]);
            args[0].vt = VT_BSTR;
            args[0].bstrVal = SysAllocString(wcsScriptName ? wcsScriptName : L"");
            // If the name cannot be copied, the sinks not yet called are skipped and the firing
            // reports E_OUTOFMEMORY.
            if (!args[0].bstrVal)
                return E_OUTOFMEMORY;
            args[1].vt = VT_UI4;
            args[1].ulVal = ulScriptID;
            hr = InvokeSink(pSink.Get(), kDispidOnScript, args, 2);
            // Frees this sink's copy of the name before the next sink gets a fresh one.
            VariantClear(&args[0]);
            VariantClear(&args[1]);
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return hr;
}

void CProxy_IJoystickEvents::OnScript(std::uint32_t ulScriptID, const std::string& strScriptName) {
    // A name that yields no BSTR fires nothing, and OnScript reports no failure.
    const CBstr bstrName = CBstr::FromUtf8(strScriptName);
    if (bstrName)
        Fire_OnScript(ulScriptID, bstrName.Get());
}
