#pragma once
// DllRegisterServer / DllUnregisterServer of the module: the AppID and class entries under
// HKEY_CLASSES_ROOT and the type library. Each step stops at the first failure and returns
// its HRESULT; what was written before stays.

#include "com/RegistryScript.h"

#include <string>

// The AppID entries (AppID and CLSID themselves are NoRemove).
RegScript AppIdScript();
// The class entries, with strModulePath as the in-process server (written as it is).
RegScript ClassScript(const std::wstring& strModulePath);

HRESULT RegisterServer(HMODULE hModule);
HRESULT UnregisterServer(HMODULE hModule);
