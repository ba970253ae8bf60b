/*
 * Turns the component's event calls into printed lines. The component reaches CEventSink through
 * IDispatch::Invoke, which hands the DISPID and arguments to FormatEvent. FormatEvent names the
 * event with EventName and renders each argument with ArgumentText. The reference count is the
 * object's only state, and the object deletes itself on its last Release.
 */
#include "EventSink.h"

#include "ConsoleLog.h"
#include "component/win32/RodaradoZovida_h.h"

#include <oleauto.h>

namespace {

// Names only DISPIDs 1 to 5. Any other DISPID yields nullptr, which becomes an "unknown event"
// line.
const char* EventName(DISPID dispId) {
    switch (dispId) {
    case 1:
        return "OnRec";
    case 2:
        return "OnDetect";
    case 3:
        return "OnScript";
    case 4:
        return "OnCameraChange";
    case 5:
        return "OnJoystickInit";
    default:
        return nullptr;
    }
}

// An argument as text; rgvarg holds the arguments last first.
std::string ArgumentText(const DISPPARAMS& params, UINT nIndexFromFirst, VARTYPE vt) {
    if (nIndexFromFirst >= params.cArgs)
        return "?";
    VARIANT v;
    VariantInit(&v);
    // Example: with cArgs 2, the first argument (index 0) sits at rgvarg[1].
    VARIANT& source = params.rgvarg[params.cArgs - 1 - nIndexFromFirst];
    // The conversion goes into a local copy and leaves the caller's VARIANT untouched.
    // VariantClear below frees the copy's BSTR.
    if (FAILED(VariantChangeType(&v, &source, 0, vt)))
        return "?";
    std::string text;
    if (vt == VT_BSTR)
        text = "\"" + ToUtf8(v.bstrVal) + "\"";
    else if (vt == VT_UI4)
        text = std::to_string(v.ulVal);
    else
        text = std::to_string(v.lVal);
    VariantClear(&v);
    return text;
}

} // namespace

std::string FormatEvent(DISPID dispId, const DISPPARAMS& params) {
    const char* pszName = EventName(dispId);
    if (pszName == nullptr)
        return "unknown event DISPID " + std::to_string(dispId);
    // Only OnScript carries two arguments; every other known event is printed with a single
    // iCamID.
    if (dispId == 3)
        return std::string(pszName) + "(ulScriptID=" + ArgumentText(params, 0, VT_UI4) +
               ", wcsScriptName=" + ArgumentText(params, 1, VT_BSTR) + ")";
    return std::string(pszName) + "(iCamID=" + ArgumentText(params, 0, VT_I4) + ")";
}

HRESULT STDMETHODCALLTYPE CEventSink::QueryInterface(REFIID riid, void** ppv) {
    if (ppv == nullptr)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == DIID__IJoystickEvents) {
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CEventSink::AddRef() {
    return ++m_nRef;
}

ULONG STDMETHODCALLTYPE CEventSink::Release() {
    ULONG n = --m_nRef;
    // The count starts at 1, so whoever creates the sink owns the first reference.
    if (n == 0)
        delete this;
    return n;
}

HRESULT STDMETHODCALLTYPE CEventSink::GetTypeInfoCount(UINT* pctinfo) {
    if (pctinfo == nullptr)
        return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CEventSink::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) {
    if (ppTInfo != nullptr)
        *ppTInfo = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CEventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CEventSink::Invoke(DISPID dispIdMember, REFIID, LCID, WORD,
                                             DISPPARAMS* pDispParams, VARIANT*, EXCEPINFO*, UINT*) {
    if (pDispParams == nullptr)
        return E_POINTER;
    // Returns S_OK even for an unknown DISPID, which is still printed.
    PrintTimedLine(FormatEvent(dispIdMember, *pDispParams));
    return S_OK;
}
