/*
 * Implements IConnectionPoint on top of CSinkArray. Advise stores the sink's event interface and
 * returns its cookie, Unadvise releases it, and EnumConnections hands a snapshot of the
 * connections to a CComEnum. The two traits adapt CComEnum's reference counting to CONNECTDATA,
 * whose pUnk carries the reference, and to raw IConnectionPoint pointers for
 * EnumerateConnectionPoints.
 */
#include "com/ConnectionPoint.h"

#include "com/ComEnum.h"

namespace {

struct ConnectDataTraits {
    static void AddRef(CONNECTDATA& data) { data.pUnk->AddRef(); }
    static void Release(CONNECTDATA& data) { data.pUnk->Release(); }
};
using CEnumConnections =
    CComEnum<IEnumConnections, &IID_IEnumConnections, CONNECTDATA, ConnectDataTraits>;

struct ConnectionPointTraits {
    static void AddRef(IConnectionPoint*& p) { p->AddRef(); }
    static void Release(IConnectionPoint*& p) { p->Release(); }
};
using CEnumConnectionPoints = CComEnum<IEnumConnectionPoints, &IID_IEnumConnectionPoints,
                                       IConnectionPoint*, ConnectionPointTraits>;

} // namespace

HRESULT CConnectionPoint::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IConnectionPoint) {
        *ppv = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT CConnectionPoint::GetConnectionInterface(IID* pIID) {
    if (!pIID)
        return E_POINTER;
    *pIID = m_iidEvents;
    return S_OK;
}

HRESULT CConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** pp) {
    if (!pp)
        return E_POINTER;
    *pp = m_pContainer;
    // The out-parameter carries a reference of its own.
    m_pContainer->AddRef();
    return S_OK;
}

HRESULT CConnectionPoint::Advise(IUnknown* pUnkSink, DWORD* pdwCookie) {
    // The cookie is zeroed first, so every failure leaves the caller a cookie of 0.
    if (pdwCookie)
        *pdwCookie = 0;
    if (!pUnkSink || !pdwCookie)
        return E_POINTER;
    IUnknown* pEvents = nullptr;
    HRESULT hr = pUnkSink->QueryInterface(m_iidEvents, reinterpret_cast<void**>(&pEvents));
    // A sink that lacks the event interface is reported as unable to connect, not as a query
    // failure.
    if (hr == E_NOINTERFACE)
        return CONNECT_E_CANNOTCONNECT;
    if (FAILED(hr))
        return hr;
    if (!pEvents)
        return CONNECT_E_CANNOTCONNECT;
    // Add takes over the reference in pEvents and releases it itself when it returns 0, so nothing
    // is released here.
    const DWORD dwCookie = m_sinks.Add(pEvents);
    if (dwCookie == 0)
        return CONNECT_E_ADVISELIMIT;
    *pdwCookie = dwCookie;
    return S_OK;
}

HRESULT CConnectionPoint::Unadvise(DWORD dwCookie) {
    return m_sinks.Remove(dwCookie) ? S_OK : CONNECT_E_NOCONNECTION;
}

HRESULT CConnectionPoint::EnumConnections(IEnumConnections** ppEnum) {
    if (!ppEnum)
        return E_POINTER;
    *ppEnum = nullptr;
    std::vector<CONNECTDATA> connections;
    try {
        connections = m_sinks.Connections();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    const HRESULT hr = CEnumConnections::Create(connections, m_moduleLock, ppEnum);
    // Connections gave each pUnk one reference, and a successful Create added the enumerator's
    // own. Dropping the snapshot's references here leaves the enumerator exactly one per item, and
    // leaves none behind if Create failed.
    for (CONNECTDATA& data : connections)
        data.pUnk->Release();
    return hr;
}

HRESULT EnumerateConnectionPoints(const std::vector<IConnectionPoint*>& points,
                                  CModuleLock& moduleLock, IEnumConnectionPoints** ppEnum) {
    return CEnumConnectionPoints::Create(points, moduleLock, ppEnum);
}
