#pragma once
// Registry entries of a COM server as data, written and removed under one root key with
// the registrar rules COM servers use:
// - register: each key is created and its values written; a ForceRemove key is deleted
//   with its whole subtree first, so no stale subkey survives a new registration;
// - unregister: listed values are deleted, and a key is deleted once its listed subkeys are
//   gone, unless it is NoRemove or still has subkeys someone else put there. A missing key
//   is no error.

#include <windows.h>

#include <string>
#include <vector>

enum class RegKeyMark { None, NoRemove, ForceRemove };

struct RegValue {
    std::wstring strName; // empty: the key's default value
    std::wstring strData; // always REG_SZ
};

struct RegKey {
    std::wstring strPath; // relative to the root; parents come before their subkeys
    RegKeyMark mark = RegKeyMark::None;
    std::vector<RegValue> values;
};

using RegScript = std::vector<RegKey>;

// Both stop at the first failure and return its HRESULT; nothing is rolled back.
HRESULT RegisterScript(HKEY hRoot, const RegScript& script);
HRESULT UnregisterScript(HKEY hRoot, const RegScript& script);
