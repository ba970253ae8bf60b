#pragma once
#include "input/JoystickBackend.h"

#define DIRECTINPUT_VERSION 0x0800
#include <windows.h>

#include <dinput.h>

// The controller through DirectInput 8: the first attached game controller that can be
// opened, exclusive background access bound to the first caller's window, every axis
// ranged -100..100 with a 5 % dead zone, state changes announced on an auto-reset event.
class CDirectInputBackend : public IJoystickBackend {
public:
    // Throws std::runtime_error("DirectInput object create fail") when DirectInput (or its
    // notification event) cannot be created.
    CDirectInputBackend();
    ~CDirectInputBackend() override;
    CDirectInputBackend(const CDirectInputBackend&) = delete;
    CDirectInputBackend& operator=(const CDirectInputBackend&) = delete;

    bool Open(std::uintptr_t hWnd) override;
    bool IsAcquired() const override { return m_bAcquiredAtOpen; }
    unsigned ButtonCount() const override { return m_pDevice ? m_caps.dwButtons : 0; }
    bool WaitForChange(int timeoutMs) override;
    void Wake() override;
    bool ReadState(JoystickState& state) override;
    bool Acquire() override;

private:
    static BOOL CALLBACK EnumDevicesCallback(const DIDEVICEINSTANCEA* pInstance, void* pContext);
    static BOOL CALLBACK EnumAxesCallback(const DIDEVICEOBJECTINSTANCEA* pObject, void* pContext);

    IDirectInput8A* m_pDirectInput = nullptr;
    IDirectInputDevice8A* m_pDevice = nullptr;
    DIDEVCAPS m_caps = {};
    HANDLE m_hEvent = nullptr;
    bool m_bAcquiredAtOpen = false;
};
