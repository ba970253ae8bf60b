/*
 * Flattens a registry subtree into a map that tests compare. DumpRegistry opens one key, records
 * the key itself with empty data and then each of its values, lists its subkey names, closes the
 * key and only then recurses into each subkey, so one handle is open at a time. RegistryKeyExists
 * and RegistryString each read one fact without walking anything.
 */
#include "RegistryDump.h"

#include <vector>

void DumpRegistry(HKEY hRoot, const std::wstring& strPath, RegistryDump& dump) {
    HKEY hKey = nullptr;
    if (RegOpenKeyExW(hRoot, strPath.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return;
    dump[strPath] = L"";
    for (DWORD i = 0;; ++i) {
        wchar_t szName[512];
        DWORD cchName = 512, dwType = 0, cbData = 0;
        // With null data this call only reports the value's type and its size in bytes in cbData;
        // any other result, including a name longer than the buffer, ends the value loop.
        if (RegEnumValueW(hKey, i, szName, &cchName, nullptr, &dwType, nullptr, &cbData) !=
            ERROR_SUCCESS)
            break;
        // The vector is zero-filled, and the extra wchar_t keeps a terminator after REG_SZ data
        // that was stored without one, so the wstring constructor below stops inside the buffer.
        std::vector<BYTE> data(cbData + sizeof(wchar_t));
        // The first call overwrote cchName with the name's length, so the second call needs the
        // buffer size again.
        cchName = 512;
        RegEnumValueW(hKey, i, szName, &cchName, nullptr, &dwType, data.data(), &cbData);
        std::wstring strData = dwType == REG_SZ
                                   ? std::wstring(reinterpret_cast<wchar_t*>(data.data()))
                                   : L"<type " + std::to_wstring(dwType) + L">";
        dump[strPath + L"\\@" + szName] = strData;
    }
    std::vector<std::wstring> subKeys;
    for (DWORD i = 0;; ++i) {
        wchar_t szName[512];
        DWORD cchName = 512;
        if (RegEnumKeyExW(hKey, i, szName, &cchName, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        subKeys.push_back(szName);
    }
    RegCloseKey(hKey);
    for (const std::wstring& strSub : subKeys)
        DumpRegistry(hRoot, strPath + L"\\" + strSub, dump);
}

bool RegistryKeyExists(HKEY hRoot, const std::wstring& strPath) {
    HKEY hKey = nullptr;
    if (RegOpenKeyExW(hRoot, strPath.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return false;
    RegCloseKey(hKey);
    return true;
}

std::wstring RegistryString(HKEY hRoot, const std::wstring& strPath, const wchar_t* pszName) {
    wchar_t szData[2048] = {};
    // The size leaves out the last wchar_t, so the zero-initialized final element always remains
    // as a terminator, even for data that fills the buffer.
    DWORD cbData = sizeof(szData) - sizeof(wchar_t);
    if (RegGetValueW(hRoot, strPath.c_str(), pszName, RRF_RT_REG_SZ, nullptr, szData, &cbData) !=
        ERROR_SUCCESS)
        return L"<missing>";
    return szData;
}
