/*
 * Holds the process-wide module object and hands out the Joystick class factory. The factory is
 * created under a mutex on the first request and released when the static module object is
 * destroyed.
 */
#include "component/win32/Module.h"

#include "component/win32/Joystick.h"

#include <new>

namespace {
CRodaradoZovidaModule g_module;
}

CRodaradoZovidaModule& TheModule() {
    return g_module;
}

CRodaradoZovidaModule::~CRodaradoZovidaModule() {
    if (m_pClassObject)
        m_pClassObject->Release();
}

HRESULT CRodaradoZovidaModule::GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (rclsid != CLSID_Joystick)
        return CLASS_E_CLASSNOTAVAILABLE;
    {
        // Apartments of one process may ask at the same time; one class object for all.
        std::lock_guard<std::mutex> lock(m_mutex);
        // Created once; later requests from any thread reuse the same factory and only take a new
        // interface reference.
        if (!m_pClassObject) {
            m_pClassObject =
                new (std::nothrow) CClassFactory(&CJoystick::CreateInstance, LockCount());
            if (!m_pClassObject)
                return E_OUTOFMEMORY;
        }
    }
    const HRESULT hr = m_pClassObject->QueryInterface(riid, ppv);
    // A QueryInterface that succeeds but returns no pointer is answered as if the class were
    // unavailable.
    if (SUCCEEDED(hr) && !*ppv)
        return CLASS_E_CLASSNOTAVAILABLE;
    return hr;
}
