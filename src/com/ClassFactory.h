#pragma once
// The class object of one creatable class. The module keeps one reference to it for the
// life of the process; only references held by clients lock the module.

#include "com/ModuleLock.h"

#include <objbase.h>

// Makes a new object and returns the requested interface of it; on failure the object is
// gone and *ppv is null.
using ObjectCreator = HRESULT (*)(REFIID riid, void** ppv);

class CClassFactory final : public IClassFactory {
public:
    // Returns the module's reference.
    CClassFactory(ObjectCreator pfnCreate, CModuleLock& moduleLock)
        : m_pfnCreate(pfnCreate), m_moduleLock(moduleLock) {}
    CClassFactory(const CClassFactory&) = delete;
    CClassFactory& operator=(const CClassFactory&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) override;

private:
    ~CClassFactory() = default;

    ObjectCreator m_pfnCreate;
    CModuleLock& m_moduleLock;
    LONG m_nRef = 1;
};
