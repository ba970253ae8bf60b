#include "com/ClassFactory.h"

HRESULT CClassFactory::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

// The first reference is the module's own; the second is the first client's, and from then
// until the clients let go again the module must stay loaded.
ULONG CClassFactory::AddRef() {
    const LONG nRef = InterlockedIncrement(&m_nRef);
    if (nRef == 2)
        m_moduleLock.Lock();
    return static_cast<ULONG>(nRef);
}

ULONG CClassFactory::Release() {
    const LONG nRef = InterlockedDecrement(&m_nRef);
    if (nRef == 0)
        delete this;
    else if (nRef == 1)
        m_moduleLock.Unlock();
    return static_cast<ULONG>(nRef);
}

HRESULT CClassFactory::CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (pOuter)
        return CLASS_E_NOAGGREGATION;
    return m_pfnCreate(riid, ppv);
}

HRESULT CClassFactory::LockServer(BOOL fLock) {
    if (fLock)
        m_moduleLock.Lock();
    else
        m_moduleLock.Unlock();
    return S_OK;
}
