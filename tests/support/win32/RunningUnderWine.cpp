/*
 * Wine's ntdll exports wine_get_version; the one in Windows does not.
 */
#include "RunningUnderWine.h"

#include <windows.h>

bool RunningUnderWine() {
    const HMODULE hNtdll = GetModuleHandleW(L"ntdll.dll");
    return hNtdll != nullptr && GetProcAddress(hNtdll, "wine_get_version") != nullptr;
}
