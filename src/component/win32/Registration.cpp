/*
 * Builds registry scripts for the AppID and the Joystick class, and writes or removes them under
 * HKEY_CLASSES_ROOT together with the module's type library. Both entry points first resolve the
 * module path: ClassScript writes it as the InprocServer32 value, and it also locates the type
 * library. Registration runs AppID, then class, then type library; unregistration runs class, then
 * type library, then AppID. A CSystemThreadLocale spans each run, so the system default locale
 * applies throughout and the caller's locale returns on exit.
 */
#include "component/win32/Registration.h"

#include "com/ModulePath.h"
#include "component/win32/TypeLibRegistration.h"

namespace {

// Identifiers shared by registration and removal, so both scripts name exactly the same keys and
// values.
const wchar_t kAppId[] = L"{E76E331F-ABAF-4620-8533-A72E01590549}";
const wchar_t kClsid[] = L"{53606840-4272-49B4-A3AC-F379BA1F9FF6}";
const wchar_t kLibId[] = L"{49448E4A-2625-47FD-A333-695EB90F9F0D}";
const wchar_t kProgId[] = L"RodaradoZovida.Joystick.1";
const wchar_t kVersionIndependentProgId[] = L"RodaradoZovida.Joystick";
const wchar_t kClassName[] = L"Joystick Class";

// Registration runs under the system default locale (registry text and the type library's
// registration must not depend on the caller's thread locale), and gives the caller's back.
class CSystemThreadLocale {
public:
    // The caller's locale is saved before switching, so the destructor restores it even when a
    // step fails early.
    CSystemThreadLocale() : m_lcidSaved(GetThreadLocale()) {
        SetThreadLocale(LOCALE_SYSTEM_DEFAULT);
    }
    CSystemThreadLocale(const CSystemThreadLocale&) = delete;
    CSystemThreadLocale& operator=(const CSystemThreadLocale&) = delete;
    ~CSystemThreadLocale() { SetThreadLocale(m_lcidSaved); }

private:
    LCID m_lcidSaved;
};

} // namespace

// Under the shared AppID root, only this server's AppID key and the DLL-name key that points to it
// belong to this module.
RegScript AppIdScript() {
    return {
        {L"AppID", RegKeyMark::NoRemove, {}},
        {std::wstring(L"AppID\\") + kAppId, RegKeyMark::None, {{L"", L"RodaradoZovida"}}},
        {L"AppID\\RodaradoZovida.DLL", RegKeyMark::None, {{L"AppID", kAppId}}},
    };
}

RegScript ClassScript(const std::wstring& strModulePath) {
    // The keys name one another: both ProgIDs point to the class id, and the class key points back
    // to both ProgIDs, the AppID and the type library.
    const std::wstring strClassKey = std::wstring(L"CLSID\\") + kClsid;
    const std::wstring strProgId = kProgId;
    const std::wstring strIndependent = kVersionIndependentProgId;
    // CurVer sends a client of the version-independent ProgID on to the ".1" ProgID.
    // InprocServer32 declares the Apartment threading model.
    return {
        {strProgId, RegKeyMark::None, {{L"", kClassName}}},
        {strProgId + L"\\CLSID", RegKeyMark::None, {{L"", kClsid}}},
        {strIndependent, RegKeyMark::None, {{L"", kClassName}}},
        {strIndependent + L"\\CLSID", RegKeyMark::None, {{L"", kClsid}}},
        {strIndependent + L"\\CurVer", RegKeyMark::None, {{L"", kProgId}}},
        {L"CLSID", RegKeyMark::NoRemove, {}},
        {strClassKey, RegKeyMark::ForceRemove, {{L"", kClassName}, {L"AppID", kAppId}}},
        {strClassKey + L"\\ProgID", RegKeyMark::None, {{L"", kProgId}}},
        {strClassKey + L"\\VersionIndependentProgID",
         RegKeyMark::None,
         {{L"", kVersionIndependentProgId}}},
        {strClassKey + L"\\InprocServer32",
         RegKeyMark::None,
         {{L"", strModulePath}, {L"ThreadingModel", L"Apartment"}}},
        {strClassKey + L"\\TypeLib", RegKeyMark::None, {{L"", kLibId}}},
    };
}

HRESULT RegisterServer(HMODULE hModule) {
    CSystemThreadLocale locale;
    std::wstring strModulePath;
    // Without a module path, nothing is written.
    HRESULT hr = GetModulePath(hModule, strModulePath);
    if (SUCCEEDED(hr))
        hr = RegisterScript(HKEY_CLASSES_ROOT, AppIdScript());
    if (SUCCEEDED(hr))
        hr = RegisterScript(HKEY_CLASSES_ROOT, ClassScript(strModulePath));
    if (SUCCEEDED(hr))
        hr = RegisterModuleTypeLib(strModulePath);
    return hr;
}

HRESULT UnregisterServer(HMODULE hModule) {
    CSystemThreadLocale locale;
    std::wstring strModulePath;
    HRESULT hr = GetModulePath(hModule, strModulePath);
    if (SUCCEEDED(hr))
        hr = UnregisterScript(HKEY_CLASSES_ROOT, ClassScript(strModulePath));
    if (SUCCEEDED(hr))
        hr = UnregisterModuleTypeLib(strModulePath);
    if (SUCCEEDED(hr))
        hr = UnregisterScript(HKEY_CLASSES_ROOT, AppIdScript());
    return hr;
}
