#pragma once
// The button capture: a small modal window that waits for a joystick button while the
// dialog is the shared device's input handler.

#include "config_ui/win32/ModalDialog.h"
#include "input/InputProcessor.h"

#include <atomic>
#include <cstdint>

class CJBtnPressDlg : public CModalDialog, public CInputProcessor {
public:
    // Input thread: stores the press; once the window exists, ends the dialog with it.
    int ProcessButton(int nButton) override;
    // Stick movement has no effect while a button is awaited.
    int ProcessAxes(int, int, int) override { return 0; }

private:
    static constexpr std::uint16_t kNoButton = 0xFFFF;

    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The last press delivered, kNoButton until one is.
    std::atomic<std::uint16_t> m_wPressedButton{kNoButton};
};

// Captures one button from the shared joystick device (borrowed, never created): the
// 0-based number of the lowest button pressed while the window is open, or -1 when the
// user cancelled, the dialog could not be shown or there is no device. A handler already
// running on the device (joystick control started by Init) is suspended meanwhile and
// resumes afterwards.
int CaptureButton();
