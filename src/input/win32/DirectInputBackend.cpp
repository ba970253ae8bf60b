#include "input/win32/DirectInputBackend.h"

#include "com/ModulePath.h"
#include "diag/Diagnostics.h"

#include <stdexcept>

namespace {

constexpr LONG kAxisMin = -100;
constexpr LONG kAxisMax = 100;
constexpr DWORD kDeadZone = 500; // 1/10000 of the range: 5 %

// The header of a property addressed to one axis by its id.
DIPROPHEADER AxisProperty(DWORD dwSize, DWORD dwType) {
    DIPROPHEADER header;
    header.dwSize = dwSize;
    header.dwHeaderSize = sizeof(DIPROPHEADER);
    header.dwObj = dwType;
    header.dwHow = DIPH_BYID;
    return header;
}

} // namespace

CDirectInputBackend::CDirectInputBackend() {
    // The code runs inside the component DLL (or a test program): DirectInput wants the
    // instance of the module that holds this code, not the host's executable.
    if (FAILED(DirectInput8Create(ThisModule(), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                  reinterpret_cast<void**>(&m_pDirectInput), nullptr)))
        throw std::runtime_error("DirectInput object create fail");
    m_hEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!m_hEvent) {
        m_pDirectInput->Release();
        throw std::runtime_error("DirectInput object create fail");
    }
}

CDirectInputBackend::~CDirectInputBackend() {
    if (m_pDevice) {
        // DirectInput may still set the event until it is told to stop; only then may the
        // handle be closed.
        m_pDevice->Unacquire();
        m_pDevice->SetEventNotification(nullptr);
        m_pDevice->Release();
    }
    m_pDirectInput->Release();
    CloseHandle(m_hEvent);
}

bool CDirectInputBackend::Open(std::uintptr_t hWnd) {
    m_pDirectInput->EnumDevices(DI8DEVCLASS_GAMECTRL, EnumDevicesCallback, this,
                                DIEDFL_ATTACHEDONLY);
    if (!m_pDevice)
        return false;
    // Once a controller is chosen it is kept, even if a step below fails: reads then fail
    // and the input thread keeps trying to acquire it.
    m_pDevice->SetDataFormat(&c_dfDIJoystick2);
    m_pDevice->SetCooperativeLevel(reinterpret_cast<HWND>(hWnd),
                                   DISCL_EXCLUSIVE | DISCL_BACKGROUND);
    m_pDevice->SetEventNotification(m_hEvent);
    m_pDevice->EnumObjects(EnumAxesCallback, this, DIDFT_AXIS);
    // Refused while another program holds the controller exclusively. It is still ours to
    // wait for: the input thread asks again until it is free.
    m_bAcquiredAtOpen = SUCCEEDED(m_pDevice->Acquire());
    if (!m_bAcquiredAtOpen)
        diag::Report("DirectInput acquire", "the game controller is held by another program; "
                                            "the joystick reacts once that program lets it go");
    return true;
}

BOOL CALLBACK CDirectInputBackend::EnumDevicesCallback(const DIDEVICEINSTANCEA* pInstance,
                                                       void* pContext) {
    auto* self = static_cast<CDirectInputBackend*>(pContext);
    if (self->m_pDevice) {
        self->m_pDevice->Release();
        self->m_pDevice = nullptr;
    }
    if (FAILED(self->m_pDirectInput->CreateDevice(pInstance->guidInstance, &self->m_pDevice,
                                                  nullptr))) {
        self->m_pDevice = nullptr;
        return DIENUM_CONTINUE; // try the next attached controller
    }
    self->m_caps = {};
    self->m_caps.dwSize = sizeof(DIDEVCAPS);
    self->m_pDevice->GetCapabilities(&self->m_caps);
    return DIENUM_STOP;
}

BOOL CALLBACK CDirectInputBackend::EnumAxesCallback(const DIDEVICEOBJECTINSTANCEA* pObject,
                                                    void* pContext) {
    auto* self = static_cast<CDirectInputBackend*>(pContext);
    DIPROPRANGE range;
    range.diph = AxisProperty(sizeof(DIPROPRANGE), pObject->dwType);
    range.lMin = kAxisMin;
    range.lMax = kAxisMax;
    if (FAILED(self->m_pDevice->SetProperty(DIPROP_RANGE, &range.diph)))
        return DIENUM_STOP;
    DIPROPDWORD deadZone;
    deadZone.diph = AxisProperty(sizeof(DIPROPDWORD), pObject->dwType);
    deadZone.dwData = kDeadZone;
    return SUCCEEDED(self->m_pDevice->SetProperty(DIPROP_DEADZONE, &deadZone.diph))
               ? DIENUM_CONTINUE
               : DIENUM_STOP;
}

bool CDirectInputBackend::WaitForChange(int timeoutMs) {
    const DWORD timeout = timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs);
    return WaitForSingleObject(m_hEvent, timeout) == WAIT_OBJECT_0;
}

void CDirectInputBackend::Wake() {
    SetEvent(m_hEvent);
}

bool CDirectInputBackend::ReadState(JoystickState& state) {
    m_pDevice->Poll();
    DIJOYSTATE2 raw;
    if (FAILED(m_pDevice->GetDeviceState(sizeof(raw), &raw)))
        return false;
    state.lX = raw.lX;
    state.lY = raw.lY;
    state.lZ = raw.lZ;
    state.lRz = raw.lRz;
    static_assert(sizeof(raw.rgbButtons) == sizeof(state.rgbButtons), "128 buttons");
    CopyMemory(state.rgbButtons, raw.rgbButtons, sizeof(state.rgbButtons));
    return true;
}

bool CDirectInputBackend::Acquire() {
    return SUCCEEDED(m_pDevice->Acquire());
}

std::unique_ptr<IJoystickBackend> CreatePlatformJoystickBackend() {
    return std::make_unique<CDirectInputBackend>();
}
