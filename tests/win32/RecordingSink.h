#pragma once
// An event sink that records every Invoke exactly as it arrived. Thread-safe, so that a
// firing thread and the test thread may both touch it.

#include "com/ComPtr.h"

#include <oleauto.h>

#include <mutex>
#include <string>
#include <vector>

struct RecordedArg {
    VARTYPE vt;
    long lValue;          // VT_I4 / VT_UI4 (as bits)
    std::wstring strText; // VT_BSTR
};

struct RecordedCall {
    DISPID dispid;
    bool bNullIid;
    LCID lcid;
    WORD wFlags;
    bool bNamedArgs;
    bool bWantsResult, bWantsException, bWantsArgErr;
    std::vector<RecordedArg> args; // as in DISPPARAMS: last parameter first
};

class CRecordingSink final : public IDispatch {
public:
    // hrInvoke: what every Invoke returns; hrQueryEvents: the answer to a query for
    // _IJoystickEvents (S_OK gives the sink's IDispatch).
    explicit CRecordingSink(HRESULT hrInvoke = S_OK, HRESULT hrQueryEvents = S_OK)
        : m_hrInvoke(hrInvoke), m_hrQueryEvents(hrQueryEvents) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override { return InterlockedDecrement(&m_nRef); }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pct) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispid, REFIID riid, LCID lcid, WORD wFlags,
                                     DISPPARAMS* pParams, VARIANT* pResult, EXCEPINFO* pExcep,
                                     UINT* puArgErr) override;

    std::vector<RecordedCall> Calls() const;
    size_t CallCount() const;
    // References held by others than the test (the sink lives on the test's stack).
    LONG ForeignRefs() const { return InterlockedCompareExchange(&m_nRef, 0, 0) - 1; }
    // AddRef calls from someone holding no reference (a use after release, had the sink
    // been a heap object).
    LONG Resurrections() const { return InterlockedCompareExchange(&m_nResurrections, 0, 0); }
    // Order of this sink's calls among all sinks' calls, to check who was called first.
    std::vector<unsigned> Sequence() const;

private:
    const HRESULT m_hrInvoke;
    const HRESULT m_hrQueryEvents;
    mutable LONG m_nRef = 1; // the test's own reference included
    mutable LONG m_nResurrections = 0;
    mutable std::mutex m_mutex;
    std::vector<RecordedCall> m_calls;
    std::vector<unsigned> m_sequence;
};
