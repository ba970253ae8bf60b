#include "component/win32/Joystick.h"

#include "component/win32/Module.h"
#include "input/JoystickDevice.h"

#include <new>

HRESULT CJoystick::CreateInstance(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    auto* pObject = new (std::nothrow) CJoystick;
    if (!pObject)
        return E_OUTOFMEMORY;
    // Held across the query, so that a refused interface destroys the object.
    pObject->AddRef();
    const HRESULT hr = pObject->QueryInterface(riid, ppv);
    pObject->Release();
    return hr;
}

CJoystick::CJoystick()
    : m_eventsProxy(static_cast<IJoystick*>(this), static_cast<IConnectionPointContainer*>(this)) {
    TheModule().LockCount().Lock();
}

CJoystick::~CJoystick() {
    if (m_pJoystickDevice) {
        // Stop returns only once the dispatch is no longer being called by the input thread;
        // the device itself may live on with other holders.
        m_pJoystickDevice->Stop(&m_dispatch);
        // A camera still turning on the last stick report would otherwise never stop.
        m_dispatch.StopMovingCamera();
        m_pJoystickDevice->Release();
        m_pJoystickDevice = nullptr;
    }
    // The module is unlocked last of all (the proxy's sinks included), so that no code of
    // the module still runs once it may be unloaded.
    TheModule().LockCount().Unlock();
}

HRESULT CJoystick::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IJoystick)
        *ppv = static_cast<IJoystick*>(this);
    else if (riid == IID_IJoystickConfig)
        *ppv = static_cast<IJoystickConfig*>(this);
    else if (riid == IID_IConnectionPointContainer)
        *ppv = static_cast<IConnectionPointContainer*>(this);
    else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG CJoystick::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&m_nRef));
}

ULONG CJoystick::Release() {
    const LONG nRef = InterlockedDecrement(&m_nRef);
    if (nRef == 0)
        delete this;
    return static_cast<ULONG>(nRef);
}

HRESULT CJoystick::EnumConnectionPoints(IEnumConnectionPoints** ppEnum) {
    try {
        return EnumerateConnectionPoints({&m_eventsProxy}, ppEnum);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT CJoystick::FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) {
    if (!ppCP)
        return E_POINTER;
    if (riid != DIID__IJoystickEvents) {
        *ppCP = nullptr;
        return CONNECT_E_NOCONNECTION;
    }
    *ppCP = &m_eventsProxy;
    m_eventsProxy.AddRef();
    return S_OK;
}
