/*
 * Invoke turns each incoming event into one text line through Describe, which checks the DISPID
 * and the VARIANT type of every argument, then appends the line and the caller's thread id under a
 * single mutex and wakes any waiter. The onEvent callback runs after that lock is released, so it
 * may call Events, Count or Threads without deadlocking. The accessors return copies taken under
 * the same mutex, and WaitForCount sleeps on the condition variable that Invoke notifies.
 */
#include "EventLogSink.h"

#include "component/win32/RodaradoZovida_h.h"

#include <oleauto.h>

namespace {

// Two passes: the first asks for the UTF-8 byte count, the second fills a string of exactly that
// size; zero length returns early because the conversion call fails on empty input.
std::string Utf8(const wchar_t* pwsz, UINT nLength) {
    if (nLength == 0)
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, pwsz, static_cast<int>(nLength), nullptr, 0,
                                      nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, pwsz, static_cast<int>(nLength), s.data(), n, nullptr, nullptr);
    return s;
}

std::string Argument(const VARIANT& v, VARTYPE vtExpected) {
    if (v.vt != vtExpected)
        return "bad type " + std::to_string(v.vt);
    if (v.vt == VT_I4)
        return std::to_string(v.lVal);
    if (v.vt == VT_UI4)
        return std::to_string(v.ulVal);
    return Utf8(v.bstrVal, SysStringLen(v.bstrVal));
}

std::string Describe(DISPID dispid, const DISPPARAMS& params) {
    // Indexed by DISPID, so slot 0 is a placeholder and only 1 to 5 are valid.
    static const char* const names[] = {"",         "OnRec",          "OnDetect",
                                        "OnScript", "OnCameraChange", "OnJoystickInit"};
    if (dispid < 1 || dispid > 5)
        return "unknown DISPID " + std::to_string(dispid);
    std::string strLine = std::string(names[dispid]) + "(";
    if (dispid == 3 && params.cArgs == 2) // arguments arrive last first
        return strLine + Argument(params.rgvarg[1], VT_UI4) + ", " +
               Argument(params.rgvarg[0], VT_BSTR) + ")";
    if (dispid != 3 && params.cArgs == 1)
        return strLine + Argument(params.rgvarg[0], VT_I4) + ")";
    // A wrong argument count for the DISPID is written as the count, e.g. "OnRec(2 arguments)".
    return strLine + std::to_string(params.cArgs) + " arguments)";
}

} // namespace

HRESULT CEventLogSink::QueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == DIID__IJoystickEvents) {
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT CEventLogSink::GetTypeInfoCount(UINT* pct) {
    *pct = 0;
    return S_OK;
}

HRESULT CEventLogSink::Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* pParams, VARIANT*,
                              EXCEPINFO*, UINT*) {
    std::string strLine = Describe(dispid, *pParams);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(std::move(strLine));
        m_threads.push_back(GetCurrentThreadId());
        m_changed.notify_all();
    }
    if (onEvent)
        onEvent(dispid);
    return S_OK;
}

std::vector<std::string> CEventLogSink::Events() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
}

std::vector<DWORD> CEventLogSink::Threads() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_threads;
}

size_t CEventLogSink::Count() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events.size();
}

bool CEventLogSink::WaitForCount(size_t nCount, DWORD dwLimitMs) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate is rechecked on every wakeup, so a spurious wakeup does not end the wait, and
    // a count already reached returns true at once.
    return m_changed.wait_for(lock, std::chrono::milliseconds(dwLimitMs),
                              [&] { return m_events.size() >= nCount; });
}
