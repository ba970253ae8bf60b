#include "input/JoystickBackend.h"

// No joystick API is wired up outside Windows yet: natively a device exists only where a
// test or the demo installs a backend factory.
std::unique_ptr<IJoystickBackend> CreatePlatformJoystickBackend() {
    return nullptr;
}
