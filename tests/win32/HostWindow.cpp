#include "HostWindow.h"

HWND CreateHostWindow(const wchar_t* pszClassName) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = pszClassName;
    RegisterClassW(&wc); // fails harmlessly when the class is there already
    return CreateWindowW(pszClassName, L"host", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                         nullptr, wc.hInstance, nullptr);
}
