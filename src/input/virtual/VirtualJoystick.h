#pragma once
#include "input/JoystickBackend.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

// A controller in memory, driven by tests and benchmarks. Every state change notifies the
// device the way DirectInput sets its event: one pending signal, consumed by one wake-up.
// Install it with SetJoystickBackendFactory(joystick.Factory()); it must outlive every
// device made from it.
class CVirtualJoystick {
public:
    // Presence and shape, as seen by the next device that opens it.
    void SetAttached(bool bAttached);
    void SetButtonCount(unsigned nButtons);

    // State changes; each one notifies.
    void SetAxes(int nX, int nY, int nZ, int nRz = 0);
    void SetButton(unsigned nButton, bool bPressed);
    void SetState(const JoystickState& state);
    // A change of something the input thread does not read (a hat, a slider).
    void Notify();

    // Unplugged or taken by another application: reads and Acquire fail until restored.
    // Losing notifies (DirectInput signals a lost acquisition); coming back does not, as an
    // unacquired controller cannot. Set before a device opens it, the device starts without it.
    void SetLost(bool bLost);
    // The next n reads fail while the controller stays acquired.
    void FailNextReads(int nReads);

    std::uintptr_t OpenedWindow() const;
    int OpenCount() const;
    int AcquireCount() const;
    // WaitForChange calls that returned (signalled or timed out): an idle device adds none.
    int WakeUps() const;
    // Waits (up to 10 s) until a thread sleeps in WaitForChange.
    bool WaitForSleeper();
    // Most threads ever inside WaitForChange at the same time.
    int MaxWaiters() const;
    // Waits (up to 10 s) until every backend made from this joystick has been destroyed.
    bool WaitForNoBackend();

    std::unique_ptr<IJoystickBackend> CreateBackend();
    JoystickBackendFactory Factory();

private:
    class CBackend;
    void SignalLocked();

    mutable std::mutex m_mutex;
    std::condition_variable m_signalled;
    std::condition_variable m_waiterChanged;
    bool m_bSignal = false;
    bool m_bAttached = true;
    unsigned m_nButtons = 12;
    JoystickState m_state;
    bool m_bLost = false;
    int m_nFailReads = 0;
    std::uintptr_t m_hOpenedWindow = 0;
    int m_nOpens = 0;
    int m_nAcquires = 0;
    int m_nWakeUps = 0;
    int m_nWaiters = 0;
    int m_nMaxWaiters = 0;
    int m_nLiveBackends = 0;
    std::condition_variable m_backendGone;
};
