/*
 * Finds the module's type library, first inside the module file and then in a ".tlb" file beside
 * it, and registers or unregisters it. LoadModuleTypeLib reports which path actually loaded.
 * Registration records that file, with its folder as the help directory. Unregistration reads the
 * library's own id, version and locale, and removes a registration only when the platform can find
 * one.
 */
#include "component/win32/TypeLibRegistration.h"

#include <ole2.h>

namespace {

// Index just past the last '\\', '/' or ':', or 0 when there is none; for example, "C:\\x\\a.dll"
// gives 5.
size_t FileNameStart(const std::wstring& strPath) {
    const size_t nSeparator = strPath.find_last_of(L"\\/:");
    return nSeparator == std::wstring::npos ? 0 : nSeparator + 1;
}

} // namespace

std::wstring TypeLibBesideModule(const std::wstring& strModulePath) {
    const size_t nDot = strModulePath.find_last_of(L'.');
    // A dot before the file name belongs to a folder, so the extension is appended instead:
    // "C:\\v1.2\\mod" gives "C:\\v1.2\\mod.tlb".
    if (nDot == std::wstring::npos || nDot < FileNameStart(strModulePath))
        return strModulePath + L".tlb";
    // For example, "C:\\x\\a.dll" becomes "C:\\x\\a.tlb".
    return strModulePath.substr(0, nDot) + L".tlb";
}

std::wstring HelpDirectoryOf(const std::wstring& strPath) {
    return strPath.substr(0, FileNameStart(strPath));
}

HRESULT LoadModuleTypeLib(const std::wstring& strModulePath, CComPtr<ITypeLib>& pTypeLib,
                          std::wstring& strLoadedPath) {
    // REGKIND_NONE: loading must not register anything by itself.
    HRESULT hr = LoadTypeLibEx(strModulePath.c_str(), REGKIND_NONE, pTypeLib.Receive());
    if (SUCCEEDED(hr)) {
        strLoadedPath = strModulePath;
        return hr;
    }
    // The module file itself gave no library, so the caller gets the fallback file's result,
    // whether success or failure.
    const std::wstring strTlb = TypeLibBesideModule(strModulePath);
    hr = LoadTypeLibEx(strTlb.c_str(), REGKIND_NONE, pTypeLib.Receive());
    if (SUCCEEDED(hr))
        strLoadedPath = strTlb;
    return hr;
}

HRESULT RegisterModuleTypeLib(const std::wstring& strModulePath) {
    CComPtr<ITypeLib> pTypeLib;
    std::wstring strLoadedPath;
    HRESULT hr = LoadModuleTypeLib(strModulePath, pTypeLib, strLoadedPath);
    if (FAILED(hr))
        return hr;
    std::wstring strHelpDir = HelpDirectoryOf(strLoadedPath);
    // A bare file name has an empty folder part and registers with no help directory; &str[0]
    // supplies the non-const buffers that the parameters take.
    return RegisterTypeLib(pTypeLib.Get(), &strLoadedPath[0],
                           strHelpDir.empty() ? nullptr : &strHelpDir[0]);
}

HRESULT UnregisterModuleTypeLib(const std::wstring& strModulePath) {
    CComPtr<ITypeLib> pTypeLib;
    std::wstring strLoadedPath;
    HRESULT hr = LoadModuleTypeLib(strModulePath, pTypeLib, strLoadedPath);
    if (FAILED(hr))
        return hr;
    TLIBATTR* pAttr = nullptr;
    hr = pTypeLib->GetLibAttr(&pAttr);
    if (FAILED(hr))
        return hr;
    // Unregistering what is not registered is no error, as for the registry entries (the
    // platform itself answers E_INVALIDARG or TYPE_E_REGISTRYACCESS then).
    BSTR bstrRegisteredPath = nullptr;
    if (SUCCEEDED(QueryPathOfRegTypeLib(pAttr->guid, pAttr->wMajorVerNum, pAttr->wMinorVerNum,
                                        pAttr->lcid, &bstrRegisteredPath))) {
        SysFreeString(bstrRegisteredPath);
        // hr now holds the removal's result; when nothing was registered, it keeps GetLibAttr's
        // success.
        hr = UnRegisterTypeLib(pAttr->guid, pAttr->wMajorVerNum, pAttr->wMinorVerNum, pAttr->lcid,
                               pAttr->syskind);
    }
    // The attributes are released on both paths before returning.
    pTypeLib->ReleaseTLibAttr(pAttr);
    return hr;
}
