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

// The lock count of the module this code is linked into (the DLL, or a test program). Its
// objects and the threads running its code hold it.
CModuleLock& ThisModuleLock();

// One lock on the module for as long as the holder lives. As the first member of an object
// the DLL hands out it is released after every other member is gone, so the module cannot be
// declared unloadable while the object's own code still runs.
class CModuleLockHolder {
public:
    explicit CModuleLockHolder(CModuleLock& lock) : m_lock(lock) { m_lock.Lock(); }
    ~CModuleLockHolder() { m_lock.Unlock(); }
    CModuleLockHolder(const CModuleLockHolder&) = delete;
    CModuleLockHolder& operator=(const CModuleLockHolder&) = delete;

    CModuleLock& Lock() const { return m_lock; }

private:
    CModuleLock& m_lock;
};
