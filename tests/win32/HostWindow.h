#pragma once
// A plain top-level window of the host's kind, for the window argument of Init.

#include <windows.h>

// A new window of a class of this name (registered on first use); null on failure.
HWND CreateHostWindow(const wchar_t* pszClassName);
