#include "config_ui/win32/JBtnPressDlg.h"

#include "input/JoystickDevice.h"
#include "resources/ConfigDialogIds.h"

namespace {

// Posted by the input thread: the dialog is ended on its own thread.
constexpr UINT WM_APP_BUTTON_PRESSED = WM_APP + 1;

// Holds a borrowed device with this capture as its handler until the scope ends.
class CCaptureSession {
public:
    CCaptureSession(CJoystickDevice& device, CInputProcessor& handler)
        : m_device(device), m_handler(handler) {
        m_device.Start(&m_handler);
    }
    ~CCaptureSession() {
        m_device.Stop(&m_handler); // returns once the handler is no longer called
        m_device.Release();
    }
    CCaptureSession(const CCaptureSession&) = delete;
    CCaptureSession& operator=(const CCaptureSession&) = delete;

private:
    CJoystickDevice& m_device;
    CInputProcessor& m_handler;
};

} // namespace

int CJBtnPressDlg::ProcessButton(int nButton) {
    auto button = static_cast<std::uint16_t>(nButton);
    m_wPressedButton = button;
    if (HWND hWnd = Window())
        PostMessageW(hWnd, WM_APP_BUTTON_PRESSED, button, 0);
    return 0;
}

BOOL CJBtnPressDlg::OnInitDialog() {
    // The input thread may have reported before the window existed, when it could not post.
    const std::uint16_t button = m_wPressedButton.load();
    if (button != kNoButton)
        End(button);
    return TRUE;
}

bool CJBtnPressDlg::OnCommand(int id, int code) {
    if (id != IDCANCEL || code != BN_CLICKED)
        return false;
    End(-1);
    return true;
}

bool CJBtnPressDlg::OnMessage(UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_APP_BUTTON_PRESSED)
        return false;
    End(static_cast<INT_PTR>(wParam));
    return true;
}

int CaptureButton() {
    CJoystickDevice* pDevice = GetExistingJoystickDevice();
    if (!pDevice)
        return -1;
    CJBtnPressDlg dialog;
    INT_PTR result;
    {
        CCaptureSession session(*pDevice, dialog);
        result = dialog.RunModal(IDD_JBTN_PRESS);
    }
    return result >= 0 && result <= 0xFFFF ? static_cast<int>(result) : -1;
}
