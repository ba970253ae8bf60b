#pragma once
#include "input/JoystickState.h"

#include <cstdint>
#include <functional>
#include <memory>

// One game controller as the input thread needs it. A backend is created for one device
// and used by one input thread at a time; only Wake may be called from other threads.
class IJoystickBackend {
public:
    virtual ~IJoystickBackend() = default;
    // Chooses, configures and acquires the controller; false when there is none to use.
    // hWnd is the window that exclusive access is bound to. A controller that another
    // program holds exclusively is still opened, only not acquired (IsAcquired).
    virtual bool Open(std::uintptr_t hWnd) = 0;
    // Whether Open acquired the controller. One that is not acquired sends no notifications
    // and cannot be read until Acquire succeeds.
    virtual bool IsAcquired() const = 0;
    virtual unsigned ButtonCount() const = 0;
    // Sleeps until the state changes or Wake is called; the signal is consumed, so changes
    // made meanwhile merge into one wake-up. timeoutMs < 0 waits without limit.
    // Returns false when the time ran out.
    virtual bool WaitForChange(int timeoutMs) = 0;
    // Thread-safe: makes the sleeping (or next) WaitForChange return.
    virtual void Wake() = 0;
    // Reads the whole state; false when the read failed (state then unspecified).
    virtual bool ReadState(JoystickState& state) = 0;
    // Asks for the controller again after a lost acquisition.
    virtual bool Acquire() = 0;
};

// Makes the backend for a new device. May return null (no backend on this platform) or
// throw (the platform's input API could not start); both end as "no device".
using JoystickBackendFactory = std::function<std::unique_ptr<IJoystickBackend>()>;

// The platform's backend: DirectInput on Windows, none elsewhere.
std::unique_ptr<IJoystickBackend> CreatePlatformJoystickBackend();
