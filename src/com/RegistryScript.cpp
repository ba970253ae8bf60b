/*
 * Applies a RegScript to the registry. RegisterScript walks the keys in order, and WriteKey
 * creates each key and writes its string values. UnregisterScript walks the keys backwards, and
 * RemoveKey deletes the listed values and then the key itself when allowed. CRegKeyHandle closes
 * each opened key on every return path.
 */
#include "com/RegistryScript.h"

namespace {

class CRegKeyHandle {
public:
    CRegKeyHandle() = default;
    CRegKeyHandle(const CRegKeyHandle&) = delete;
    CRegKeyHandle& operator=(const CRegKeyHandle&) = delete;
    ~CRegKeyHandle() {
        if (m_hKey)
            RegCloseKey(m_hKey);
    }
    HKEY* Receive() { return &m_hKey; }
    HKEY Get() const { return m_hKey; }

private:
    HKEY m_hKey = nullptr;
};

HRESULT SetStringValue(HKEY hKey, const RegValue& value) {
    // The byte count includes the terminating null; for example, data "abc" gives 4 × 2 = 8 bytes.
    const DWORD cbData = static_cast<DWORD>((value.strData.size() + 1) * sizeof(wchar_t));
    // An empty name writes the key's default value.
    const LONG lResult =
        RegSetValueExW(hKey, value.strName.empty() ? nullptr : value.strName.c_str(), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(value.strData.c_str()), cbData);
    return HRESULT_FROM_WIN32(lResult);
}

HRESULT WriteKey(HKEY hRoot, const RegKey& key) {
    if (key.mark == RegKeyMark::ForceRemove) {
        // A missing subtree is not an error, so ForceRemove also works on a first registration.
        const LONG lResult = RegDeleteTreeW(hRoot, key.strPath.c_str());
        if (lResult != ERROR_SUCCESS && lResult != ERROR_FILE_NOT_FOUND)
            return HRESULT_FROM_WIN32(lResult);
    }
    CRegKeyHandle hKey;
    // An existing key is opened as it is, so its listed values are overwritten and any other
    // values stay in place.
    LONG lResult = RegCreateKeyExW(hRoot, key.strPath.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                                   nullptr, hKey.Receive(), nullptr);
    if (lResult != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(lResult);
    for (const RegValue& value : key.values) {
        const HRESULT hr = SetStringValue(hKey.Get(), value);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT RemoveKey(HKEY hRoot, const RegKey& key) {
    CRegKeyHandle hKey;
    LONG lResult =
        RegOpenKeyExW(hRoot, key.strPath.c_str(), 0, KEY_READ | KEY_WRITE, hKey.Receive());
    // An absent key leaves nothing to remove.
    if (lResult == ERROR_FILE_NOT_FOUND)
        return S_OK;
    if (lResult != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(lResult);
    for (const RegValue& value : key.values) {
        lResult =
            RegDeleteValueW(hKey.Get(), value.strName.empty() ? nullptr : value.strName.c_str());
        // A listed value that is already gone is skipped.
        if (lResult != ERROR_SUCCESS && lResult != ERROR_FILE_NOT_FOUND)
            return HRESULT_FROM_WIN32(lResult);
    }
    if (key.mark == RegKeyMark::NoRemove)
        return S_OK;
    DWORD nSubKeys = 0;
    // Only the subkey count is wanted, so every other output is null.
    lResult = RegQueryInfoKeyW(hKey.Get(), nullptr, nullptr, nullptr, &nSubKeys, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr);
    if (lResult != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(lResult);
    if (nSubKeys > 0)
        return S_OK; // another program's subkeys keep the key alive
    // RegDeleteKeyW removes only this key, which the check above has shown to have no subkeys.
    lResult = RegDeleteKeyW(hRoot, key.strPath.c_str());
    if (lResult != ERROR_SUCCESS && lResult != ERROR_FILE_NOT_FOUND)
        return HRESULT_FROM_WIN32(lResult);
    return S_OK;
}

} // namespace

HRESULT RegisterScript(HKEY hRoot, const RegScript& script) {
    for (const RegKey& key : script) {
        const HRESULT hr = WriteKey(hRoot, key);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT UnregisterScript(HKEY hRoot, const RegScript& script) {
    // Subkeys follow their parents in the script, so going backwards empties a key of its
    // listed subkeys before the key itself is looked at.
    for (auto it = script.rbegin(); it != script.rend(); ++it) {
        const HRESULT hr = RemoveKey(hRoot, *it);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}
