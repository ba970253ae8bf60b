#pragma once
#include <cstdint>

// The part of the controller's state record that the input thread looks at: the stick
// (X, Y), the two zoom axes (Z and Z rotation) and the button bytes. Backends fill it from
// their own record (DirectInput's DIJOYSTATE2 on Windows).
struct JoystickState {
    static constexpr unsigned kMaxButtons = 128;
    static constexpr unsigned char kPressed = 0x80;

    std::int32_t lX = 0;
    std::int32_t lY = 0;
    std::int32_t lZ = 0;
    std::int32_t lRz = 0;
    unsigned char rgbButtons[kMaxButtons] = {};
};
