#pragma once
// One connection point of an object: the IConnectionPoint protocol over a CSinkArray.
// It is part of its owner: AddRef and Release are the owner's, while QueryInterface answers
// only for the connection point itself.

#include "com/ComPtr.h"
#include "com/ModuleLock.h"
#include "com/SinkArray.h"

#include <ocidl.h>
#include <ole2.h>
#include <olectl.h>

#include <vector>

class CConnectionPoint : public IConnectionPoint {
public:
    // pOwner is the owning object's IUnknown; pContainer its container interface;
    // moduleLock the lock that the connection enumerators hold.
    CConnectionPoint(REFIID iidEvents, IUnknown* pOwner, IConnectionPointContainer* pContainer,
                     CModuleLock& moduleLock)
        : m_iidEvents(iidEvents), m_pOwner(pOwner), m_pContainer(pContainer),
          m_moduleLock(moduleLock) {}
    CConnectionPoint(const CConnectionPoint&) = delete;
    CConnectionPoint& operator=(const CConnectionPoint&) = delete;
    virtual ~CConnectionPoint() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return m_pOwner->AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return m_pOwner->Release(); }

    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* pIID) override;
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** pp) override;
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* pUnkSink, DWORD* pdwCookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD dwCookie) override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** ppEnum) override;

    size_t SlotCount() const { return m_sinks.SlotCount(); }

protected:
    // The connected sinks (each the interface the sink gave for the event IID), referenced.
    std::vector<CComPtr<IUnknown>> Sinks() const { return m_sinks.Sinks(); }

private:
    const IID m_iidEvents;
    IUnknown* m_pOwner;
    IConnectionPointContainer* m_pContainer;
    CModuleLock& m_moduleLock;
    CSinkArray m_sinks;
};

// IConnectionPointContainer::EnumConnectionPoints over the given points; the enumerator
// holds moduleLock while it lives.
HRESULT EnumerateConnectionPoints(const std::vector<IConnectionPoint*>& points,
                                  CModuleLock& moduleLock, IEnumConnectionPoints** ppEnum);
