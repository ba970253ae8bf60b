#pragma once
// An owned, counted reference to a COM interface.

#include <objbase.h>

#include <utility>

template <class T> class CComPtr {
public:
    CComPtr() = default;
    // Adds a reference: the caller keeps its own.
    CComPtr(T* p) : m_p(p) {
        if (m_p)
            m_p->AddRef();
    }
    CComPtr(const CComPtr& other) : CComPtr(other.m_p) {}
    CComPtr(CComPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    ~CComPtr() { Reset(); }

    CComPtr& operator=(CComPtr other) noexcept {
        std::swap(m_p, other.m_p);
        return *this;
    }

    // Takes over a reference the caller already owns.
    static CComPtr Adopt(T* p) {
        CComPtr ptr;
        ptr.m_p = p;
        return ptr;
    }

    void Reset() {
        if (T* p = std::exchange(m_p, nullptr))
            p->Release();
    }

    // Out-parameter for a call that hands over a reference (QueryInterface and the like).
    T** Receive() {
        Reset();
        return &m_p;
    }
    void** ReceiveVoid() { return reinterpret_cast<void**>(Receive()); }

    T* Detach() { return std::exchange(m_p, nullptr); }
    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    template <class Q> HRESULT QueryInterface(REFIID riid, CComPtr<Q>& result) const {
        return m_p->QueryInterface(riid, result.ReceiveVoid());
    }

private:
    T* m_p = nullptr;
};
