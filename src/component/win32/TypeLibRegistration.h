#pragma once
// The module's own type library (TYPELIB resource 1), registered from the module file,
// or from a ".tlb" beside it when the module carries none.

#include "com/ComPtr.h"

#include <ole2.h>

#include <string>

// The ".tlb" file that stands in for a module without a type library resource: the file
// name's extension replaced, or ".tlb" appended when it has none.
std::wstring TypeLibBesideModule(const std::wstring& strModulePath);
// The folder part of a path, its last separator ('\\', '/' or ':') included.
std::wstring HelpDirectoryOf(const std::wstring& strPath);

HRESULT LoadModuleTypeLib(const std::wstring& strModulePath, CComPtr<ITypeLib>& pTypeLib,
                          std::wstring& strLoadedPath);
HRESULT RegisterModuleTypeLib(const std::wstring& strModulePath);
HRESULT UnregisterModuleTypeLib(const std::wstring& strModulePath);
