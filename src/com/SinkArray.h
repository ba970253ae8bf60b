#pragma once
// The sinks of one connection point: slots addressed by cookie (slot position + 1), an
// emptied slot reused by the next connection, 4 slots at first and doubling when full.
// Guarded by a lock, because the host thread connects and disconnects while the input
// thread fires; firing works on a snapshot so that no sink is called under the lock.

#include "com/ComPtr.h"

#include <ocidl.h>
#include <ole2.h>

#include <mutex>
#include <vector>

class CSinkArray {
public:
    CSinkArray() = default;
    CSinkArray(const CSinkArray&) = delete;
    CSinkArray& operator=(const CSinkArray&) = delete;
    ~CSinkArray();

    // Stores the reference (taking it over) and returns the cookie, or 0 when no slot could
    // be allocated (the reference is then released).
    DWORD Add(IUnknown* pSink);
    // Releases the sink of that cookie; false when the cookie names no connection.
    bool Remove(DWORD dwCookie);
    // The connected sinks in slot order, each with a reference of its own.
    std::vector<CComPtr<IUnknown>> Sinks() const;
    // The connections in slot order, each pUnk with a reference the caller must release.
    std::vector<CONNECTDATA> Connections() const;
    size_t SlotCount() const;

private:
    mutable std::mutex m_mutex;
    std::vector<IUnknown*> m_slots;
};
