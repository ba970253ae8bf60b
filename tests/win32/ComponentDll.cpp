/*
 * Loads the product DLL and finds its four COM entry points by name. If the library is missing, or
 * any of the four exports is missing, nothing stays loaded and IsLoaded reports false. In that
 * state the wrapper calls must not be used, because their function pointers stay null. The default
 * path puts the DLL name after the folder of the running test program.
 */
#include "ComponentDll.h"

#include "com/ModulePath.h"

namespace {

// GetProcAddress returns a FARPROC, so the result is passed through void* before being cast to the
// exact function pointer type of the field.
template <class Fn> void Resolve(HMODULE hModule, const char* pszName, Fn& pfn) {
    pfn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(hModule, pszName)));
}

} // namespace

std::wstring TestProgramFolder() {
    std::wstring strPath;
    GetModulePath(nullptr, strPath);
    // Keeps everything up to and including the last backslash. If the path had no backslash, npos
    // + 1 wraps to 0 and the result is empty.
    return strPath.substr(0, strPath.find_last_of(L'\\') + 1);
}

std::wstring CComponentDll::DefaultPath() {
    return TestProgramFolder() + L"RodaradoZovida.dll";
}

CComponentDll::CComponentDll(const std::wstring& strPath)
    : m_hModule(LoadLibraryW(strPath.c_str())) {
    if (!m_hModule)
        return;
    Resolve(m_hModule, "DllCanUnloadNow", m_pfnCanUnloadNow);
    Resolve(m_hModule, "DllGetClassObject", m_pfnGetClassObject);
    Resolve(m_hModule, "DllRegisterServer", m_pfnRegisterServer);
    Resolve(m_hModule, "DllUnregisterServer", m_pfnUnregisterServer);
    // Unloads the library and leaves the handle null when any export is missing, so the object
    // behaves as not loaded.
    if (!m_pfnCanUnloadNow || !m_pfnGetClassObject || !m_pfnRegisterServer ||
        !m_pfnUnregisterServer) {
        FreeLibrary(m_hModule);
        m_hModule = nullptr;
    }
}

CComponentDll::~CComponentDll() {
    if (m_hModule)
        FreeLibrary(m_hModule);
}
