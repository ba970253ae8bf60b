#pragma once
// A registry subtree flattened for comparison: "Key" for each key, "Key\@Name" (or
// "Key\@" for the default value) for each value, with the data; non-string values are
// marked with their type so that a wrong type never compares equal.

#include <windows.h>

#include <map>
#include <string>

using RegistryDump = std::map<std::wstring, std::wstring>;

// Adds the subtree under hRoot\strPath (keys named from strPath); nothing when it is absent.
void DumpRegistry(HKEY hRoot, const std::wstring& strPath, RegistryDump& dump);
bool RegistryKeyExists(HKEY hRoot, const std::wstring& strPath);
std::wstring RegistryString(HKEY hRoot, const std::wstring& strPath, const wchar_t* pszName);
