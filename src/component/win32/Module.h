#pragma once
// The in-process server module: its lock count and its one class object, which is made
// on first request and kept for the life of the process.

#include "com/ClassFactory.h"
#include "com/ModuleLock.h"

#include <mutex>

class CRodaradoZovidaModule {
public:
    CRodaradoZovidaModule() = default;
    CRodaradoZovidaModule(const CRodaradoZovidaModule&) = delete;
    CRodaradoZovidaModule& operator=(const CRodaradoZovidaModule&) = delete;
    ~CRodaradoZovidaModule();

    CModuleLock& LockCount() { return ThisModuleLock(); }

    // DllGetClassObject: the same class object every time, for CLSID_Joystick only.
    HRESULT GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);

private:
    std::mutex m_mutex; // guards the first creation of the class object
    CClassFactory* m_pClassObject = nullptr;
};

CRodaradoZovidaModule& TheModule();
