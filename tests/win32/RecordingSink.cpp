/*
 * Implements the recording sink. Invoke copies each call and its arguments under the sink's mutex,
 * and a counter shared by all sinks stamps each call so that the order across sinks can be read
 * back. The reference count never frees the object; it only measures who holds references.
 */
#include "RecordingSink.h"

#include "component/win32/RodaradoZovida_h.h"

#include <atomic>

namespace {
std::atomic<unsigned> g_nextSequence{0};
}

HRESULT CRecordingSink::QueryInterface(REFIID riid, void** ppv) {
    // A configured failure is checked first and refuses only the events interface; IUnknown and
    // IDispatch still answer.
    if (riid == DIID__IJoystickEvents && FAILED(m_hrQueryEvents)) {
        *ppv = nullptr;
        return m_hrQueryEvents;
    }
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == DIID__IJoystickEvents) {
        *ppv = static_cast<IDispatch*>(this);
        InterlockedIncrement(
            &m_nRef); // the caller holds a reference: this is no AddRef from nothing
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG CRecordingSink::AddRef() {
    // Only the test's own reference left: whoever adds one holds none (it is racing with
    // a release).
    const LONG nRef = InterlockedIncrement(&m_nRef);
    // A count of 2 means it was 1, only the test's reference; QueryInterface increments directly
    // so that its own answer is not counted.
    if (nRef == 2)
        InterlockedIncrement(&m_nResurrections);
    return static_cast<ULONG>(nRef);
}

HRESULT CRecordingSink::GetTypeInfoCount(UINT* pct) {
    *pct = 0;
    return S_OK;
}

HRESULT CRecordingSink::Invoke(DISPID dispid, REFIID riid, LCID lcid, WORD wFlags,
                               DISPPARAMS* pParams, VARIANT* pResult, EXCEPINFO* pExcep,
                               UINT* puArgErr) {
    RecordedCall call{dispid,    riid == IID_NULL,  lcid,       wFlags, pParams->cNamedArgs != 0,
                      !!pResult, pExcep != nullptr, !!puArgErr, {}};
    // rgvarg holds the arguments last first; a null BSTR, and any type other than I4, UI4 and
    // BSTR, keeps only its vt.
    for (UINT i = 0; i < pParams->cArgs; ++i) {
        const VARIANT& arg = pParams->rgvarg[i];
        RecordedArg recorded{arg.vt, 0, L""};
        if (arg.vt == VT_I4 || arg.vt == VT_UI4)
            recorded.lValue = arg.lVal;
        else if (arg.vt == VT_BSTR && arg.bstrVal)
            recorded.strText.assign(arg.bstrVal, SysStringLen(arg.bstrVal));
        call.args.push_back(recorded);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(call);
    m_sequence.push_back(g_nextSequence++);
    return m_hrInvoke;
}

std::vector<RecordedCall> CRecordingSink::Calls() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

size_t CRecordingSink::CallCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls.size();
}

std::vector<unsigned> CRecordingSink::Sequence() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sequence;
}
