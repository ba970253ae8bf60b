#pragma once
// An IEnumXxx over a fixed list of items taken when the enumerator is made. Each item holds
// a reference (Traits::AddRef / Traits::Release); the caller gets one more per item fetched.
// Like every object the module hands out, it holds a lock on the module while it lives: a
// host may keep it after the object it came from is gone.

#include "com/ModuleLock.h"

#include <windows.h>

#include <new>
#include <vector>

template <class IEnum, const IID* piidEnum, class T, class Traits>
class CComEnum final : public IEnum {
public:
    // Adds its own references to the items.
    static HRESULT Create(const std::vector<T>& items, CModuleLock& moduleLock, IEnum** ppEnum) {
        if (!ppEnum)
            return E_POINTER;
        *ppEnum = nullptr;
        auto* pEnum = new (std::nothrow) CComEnum(moduleLock);
        if (!pEnum)
            return E_OUTOFMEMORY;
        try {
            pEnum->m_items = items;
        } catch (const std::bad_alloc&) {
            delete pEnum;
            return E_OUTOFMEMORY;
        }
        for (T& item : pEnum->m_items)
            Traits::AddRef(item);
        *ppEnum = pEnum;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == *piidEnum) {
            *ppv = static_cast<IEnum*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override {
        return static_cast<ULONG>(InterlockedIncrement(&m_nRef));
    }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG nRef = InterlockedDecrement(&m_nRef);
        if (nRef == 0)
            delete this;
        return static_cast<ULONG>(nRef);
    }

    HRESULT STDMETHODCALLTYPE Next(ULONG cItems, T* pItems, ULONG* pcFetched) override {
        if (!pItems || (cItems > 1 && !pcFetched))
            return E_POINTER;
        ULONG cFetched = 0;
        while (cFetched < cItems && m_nPos < m_items.size()) {
            pItems[cFetched] = m_items[m_nPos++];
            Traits::AddRef(pItems[cFetched]);
            ++cFetched;
        }
        if (pcFetched)
            *pcFetched = cFetched;
        return cFetched == cItems ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG cItems) override {
        const size_t nLeft = m_items.size() - m_nPos;
        if (cItems > nLeft) {
            m_nPos = m_items.size();
            return S_FALSE;
        }
        m_nPos += cItems;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        m_nPos = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnum** ppEnum) override {
        HRESULT hr = Create(m_items, m_moduleLock.Lock(), ppEnum);
        if (SUCCEEDED(hr))
            static_cast<CComEnum*>(*ppEnum)->m_nPos = m_nPos;
        return hr;
    }

private:
    explicit CComEnum(CModuleLock& moduleLock) : m_moduleLock(moduleLock) {}
    ~CComEnum() {
        for (T& item : m_items)
            Traits::Release(item);
    }

    CModuleLockHolder m_moduleLock; // first: released after the items
    std::vector<T> m_items;
    size_t m_nPos = 0;
    LONG m_nRef = 1;
};
