#pragma once
// An event sink for end-to-end tests: each event becomes one line of text, such as
// "OnRec(11)" or "OnScript(1002, Тревога)" (UTF-8), with the thread it arrived on. An
// argument of a type the event does not carry is written as "bad type" so that a test
// comparing lines catches it. Thread-safe; the test waits for events instead of sleeping.
// The sink lives on the test's stack: references are counted but never delete it.

#include <oaidl.h>
#include <windows.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class CEventLogSink final : public IDispatch {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_nRef); }
    ULONG STDMETHODCALLTYPE Release() override { return InterlockedDecrement(&m_nRef); }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pct) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* pParams,
                                     VARIANT*, EXCEPINFO*, UINT*) override;

    // Runs inside every Invoke after the event is recorded, on the firing thread: what a
    // host's sink does from an event (release the object, send to its window). Set it
    // before the sink is connected.
    std::function<void(DISPID dispid)> onEvent;

    std::vector<std::string> Events() const;
    // The thread each event arrived on, in the order of Events().
    std::vector<DWORD> Threads() const;
    size_t Count() const;
    // True once at least nCount events arrived; false after dwLimitMs.
    bool WaitForCount(size_t nCount, DWORD dwLimitMs = 5000) const;
    // References held by others (the connection point while connected).
    LONG ForeignRefs() const { return InterlockedCompareExchange(&m_nRef, 0, 0) - 1; }

private:
    mutable LONG m_nRef = 1;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<std::string> m_events;
    std::vector<DWORD> m_threads;
};
