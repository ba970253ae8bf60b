#pragma once
// The full path of a loaded module, in UTF-16 so that no character of it is lost.

#include <windows.h>

#include <string>

// HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER) when the path exceeds the longest path
// Windows can give; the last error's HRESULT when the module cannot be named.
HRESULT GetModulePath(HMODULE hModule, std::wstring& strPath);

// The module whose code calls this: the DLL when linked into the DLL, the program otherwise.
HMODULE ThisModule();
