/*
 * Registers the window class and creates the host window, which is never shown and is destroyed
 * with its owner.
 */
#include "HiddenWindow.h"

namespace {

const wchar_t kClassName[] = L"JoyhostHiddenWindow";

ATOM RegisterOnce() {
    // The static runs the registration once per process. A failed registration caches 0, so every
    // later window fails too.
    static ATOM atom = [] {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kClassName;
        return RegisterClassExW(&wc);
    }();
    return atom;
}

} // namespace

CHiddenWindow::CHiddenWindow() {
    if (RegisterOnce() == 0)
        return;
    m_hWnd = CreateWindowExW(0, kClassName, L"joyhost", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                             CW_USEDEFAULT, 320, 200, nullptr, nullptr, GetModuleHandleW(nullptr),
                             nullptr);
}

CHiddenWindow::~CHiddenWindow() {
    if (m_hWnd != nullptr)
        DestroyWindow(m_hWnd);
}
