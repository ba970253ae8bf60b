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
    : m_moduleLock(TheModule().LockCount()),
      m_eventsProxy(static_cast<IJoystick*>(this), static_cast<IConnectionPointContainer*>(this),
                    TheModule().LockCount()) {}

CJoystick::~CJoystick() {
    if (m_pJoystickDevice) {
        // Stop returns only once the handler is no longer being called by the input thread
        // (at once on that thread, where this runs after the call has unwound); the device
        // itself may live on with other holders.
        m_pJoystickDevice->Stop(&m_input);
        // A camera still turning on the last stick report would otherwise never stop.
        m_dispatch.StopMovingCamera();
        m_pJoystickDevice->Release();
        m_pJoystickDevice = nullptr;
    }
    // The module lock, the first member, is released after every other member.
}

CJoystickDevice* CJoystick::TakeDevice(UINT_PTR hWnd) {
    std::lock_guard<std::mutex> lock(m_deviceMutex);
    if (!m_pJoystickDevice)
        m_pJoystickDevice = GetJoystickDevice(hWnd);
    return m_pJoystickDevice;
}

template <typename Call> int CJoystick::CInputHandler::Guarded(Call call) {
    InterlockedExchange(&m_nCallingThread, static_cast<LONG>(GetCurrentThreadId()));
    const int nResult = call();
    InterlockedExchange(&m_nCallingThread, 0);
    if (m_bDestroyWhenReturned)
        delete &m_owner; // the host let go during the call; nothing of the object is used after
    return nResult;
}

bool CJoystick::CInputHandler::PutOffDestruction() {
    if (InterlockedCompareExchange(&m_nCallingThread, 0, 0) !=
        static_cast<LONG>(GetCurrentThreadId()))
        return false;
    m_bDestroyWhenReturned = true;
    return true;
}

int CJoystick::CInputHandler::ProcessButton(int nButton) {
    return Guarded([&] { return m_owner.m_dispatch.ProcessButton(nButton); });
}

int CJoystick::CInputHandler::ProcessAxes(int nPan, int nTilt, int nZoom) {
    return Guarded([&] { return m_owner.m_dispatch.ProcessAxes(nPan, nTilt, nZoom); });
}

void CJoystick::CInputHandler::OnControllerLost() {
    Guarded([&] {
        m_owner.m_dispatch.OnControllerLost();
        return 0;
    });
}

void CJoystick::CInputHandler::OnInputSuspended() {
    Guarded([&] {
        m_owner.m_dispatch.OnInputSuspended();
        return 0;
    });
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
    if (nRef == 0 && !m_input.PutOffDestruction())
        delete this;
    return static_cast<ULONG>(nRef);
}

HRESULT CJoystick::EnumConnectionPoints(IEnumConnectionPoints** ppEnum) {
    try {
        return EnumerateConnectionPoints({&m_eventsProxy}, m_moduleLock.Lock(), ppEnum);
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
