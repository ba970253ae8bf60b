#pragma once
// joyhost's event sink: an IDispatch for _IJoystickEvents that prints each event as one
// timed line with its arguments. The component calls it on its input thread without
// marshalling (and on the host's thread for OnJoystickInit), so it is free-threaded:
// atomic reference count, no state but the count, printing serialised by ConsoleLog.

#include <oaidl.h>
#include <windows.h>

#include <atomic>
#include <string>

class CEventSink : public IDispatch {
public:
    CEventSink() = default;
    virtual ~CEventSink() = default;

    // IUnknown: IUnknown, IDispatch and _IJoystickEvents.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch: only Invoke is used by the component; the type information calls answer
    // that there is none.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID,
                                            DISPID* rgDispId) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID, LCID, WORD,
                                     DISPPARAMS* pDispParams, VARIANT*, EXCEPINFO*, UINT*) override;

private:
    std::atomic<ULONG> m_nRef{1};
};

// The line printed for one event call, e.g. "OnCameraChange(iCamID=102)" or
// "OnScript(ulScriptID=1002, wcsScriptName=\"...\")". Exposed for tests.
std::string FormatEvent(DISPID dispId, const DISPPARAMS& params);
