#pragma once
// The host window that the component binds the joystick to. It is a top-level window,
// because DirectInput's exclusive access needs one, and is never shown.

#include <windows.h>

class CHiddenWindow {
public:
    CHiddenWindow();
    ~CHiddenWindow();
    CHiddenWindow(const CHiddenWindow&) = delete;
    CHiddenWindow& operator=(const CHiddenWindow&) = delete;

    HWND Handle() const { return m_hWnd; }

private:
    HWND m_hWnd = nullptr;
};
