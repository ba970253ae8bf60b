#pragma once
// The lock count that decides whether an in-process server may be unloaded: live objects,
// LockServer(TRUE) calls and clients' references to the class object each hold one.
// Any thread may change it.

#include <windows.h>

class CModuleLock {
public:
    LONG Lock() { return InterlockedIncrement(&m_nCount); }
    LONG Unlock() { return InterlockedDecrement(&m_nCount); }
    LONG Count() const { return InterlockedCompareExchange(&m_nCount, 0, 0); }

private:
    mutable LONG m_nCount = 0;
};
