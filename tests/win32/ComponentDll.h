#pragma once
// The product DLL loaded from beside the test program, with its four exports.

#include <windows.h>

#include <string>

class CComponentDll {
public:
    explicit CComponentDll(const std::wstring& strPath = DefaultPath());
    CComponentDll(const CComponentDll&) = delete;
    CComponentDll& operator=(const CComponentDll&) = delete;
    ~CComponentDll();

    static std::wstring DefaultPath();

    bool IsLoaded() const { return m_hModule != nullptr; }
    HMODULE Handle() const { return m_hModule; }

    HRESULT CanUnloadNow() const { return m_pfnCanUnloadNow(); }
    HRESULT GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) const {
        return m_pfnGetClassObject(rclsid, riid, ppv);
    }
    HRESULT RegisterServer() const { return m_pfnRegisterServer(); }
    HRESULT UnregisterServer() const { return m_pfnUnregisterServer(); }

private:
    HMODULE m_hModule = nullptr;
    HRESULT(STDAPICALLTYPE* m_pfnCanUnloadNow)() = nullptr;
    HRESULT(STDAPICALLTYPE* m_pfnGetClassObject)(REFCLSID, REFIID, void**) = nullptr;
    HRESULT(STDAPICALLTYPE* m_pfnRegisterServer)() = nullptr;
    HRESULT(STDAPICALLTYPE* m_pfnUnregisterServer)() = nullptr;
};

// The folder of the running test program, with a trailing backslash.
std::wstring TestProgramFolder();
