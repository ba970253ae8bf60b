/*
 * Implements the in-memory controller: every backend it creates shares the joystick's state and
 * counters through one mutex, so a test thread calling the Set methods and an input thread calling
 * the backend see each other's changes. Each change sets one pending flag and wakes all sleepers;
 * the first WaitForChange to get the mutex back clears it, so one change yields one wake-up.
 * Button count and the lost flag are sampled per backend at Open, while state, loss and read
 * failures are read live on every call.
 */
#include "input/virtual/VirtualJoystick.h"

#include <algorithm>
#include <chrono>

class CVirtualJoystick::CBackend : public IJoystickBackend {
public:
    explicit CBackend(CVirtualJoystick& joystick) : m_joystick(joystick) {
        std::lock_guard<std::mutex> lock(m_joystick.m_mutex);
        ++m_joystick.m_nLiveBackends;
    }
    // The decrement and notify happen under the mutex, so WaitForNoBackend cannot test the count
    // between them and miss the wake-up.
    ~CBackend() override {
        std::lock_guard<std::mutex> lock(m_joystick.m_mutex);
        --m_joystick.m_nLiveBackends;
        m_joystick.m_backendGone.notify_all();
    }

    // Fails while detached without touching any counter; on success it snapshots the button count
    // and lost flag, so later SetButtonCount or SetLost calls do not change what this backend's
    // ButtonCount and IsAcquired report.
    bool Open(std::uintptr_t hWnd) override {
        std::lock_guard<std::mutex> lock(m_joystick.m_mutex);
        if (!m_joystick.m_bAttached)
            return false;
        m_joystick.m_hOpenedWindow = hWnd;
        ++m_joystick.m_nOpens;
        m_nButtons = m_joystick.m_nButtons;
        m_bAcquiredAtOpen = !m_joystick.m_bLost;
        return true;
    }

    bool IsAcquired() const override { return m_bAcquiredAtOpen; }

    unsigned ButtonCount() const override { return m_nButtons; }

    bool WaitForChange(int timeoutMs) override {
        std::unique_lock<std::mutex> lock(m_joystick.m_mutex);
        // Raising m_nWaiters and notifying before sleeping lets WaitForSleeper return; the mutex
        // is released only inside the wait, so a Set call made after WaitForSleeper returns still
        // reaches this sleeper.
        m_joystick.m_nMaxWaiters = std::max(m_joystick.m_nMaxWaiters, ++m_joystick.m_nWaiters);
        m_joystick.m_waiterChanged.notify_all();
        auto signalled = [this] { return m_joystick.m_bSignal; };
        bool bSignalled = true;
        // A negative timeout waits without limit; otherwise wait_for returns the predicate's
        // value, false on timeout.
        if (timeoutMs < 0)
            m_joystick.m_signalled.wait(lock, signalled);
        else
            bSignalled = m_joystick.m_signalled.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                                         signalled);
        // Clearing the flag consumes the one pending signal; other threads woken by the same
        // notify_all re-test the predicate inside wait and sleep again. A timeout also counts as a
        // wake-up.
        m_joystick.m_bSignal = false;
        --m_joystick.m_nWaiters;
        ++m_joystick.m_nWakeUps;
        return bSignalled;
    }

    void Wake() override {
        std::lock_guard<std::mutex> lock(m_joystick.m_mutex);
        m_joystick.SignalLocked();
    }

    bool ReadState(JoystickState& state) override {
        std::lock_guard<std::mutex> lock(m_joystick.m_mutex);
        if (m_joystick.m_bLost)
            return false;
        // Loss is tested first and does not use up the failure budget: FailNextReads(2) while lost
        // still leaves two failing reads once restored.
        if (m_joystick.m_nFailReads > 0) {
            --m_joystick.m_nFailReads;
            return false;
        }
        state = m_joystick.m_state;
        return true;
    }

    // Counts every attempt, including those that fail while lost.
    bool Acquire() override {
        std::lock_guard<std::mutex> lock(m_joystick.m_mutex);
        ++m_joystick.m_nAcquires;
        return !m_joystick.m_bLost;
    }

private:
    CVirtualJoystick& m_joystick;
    unsigned m_nButtons = 0;
    bool m_bAcquiredAtOpen = false;
};

void CVirtualJoystick::SignalLocked() {
    m_bSignal = true;
    m_signalled.notify_all();
}

void CVirtualJoystick::SetAttached(bool bAttached) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bAttached = bAttached;
}

void CVirtualJoystick::SetButtonCount(unsigned nButtons) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nButtons = nButtons;
}

void CVirtualJoystick::SetAxes(int nX, int nY, int nZ, int nRz) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state.lX = nX;
    m_state.lY = nY;
    m_state.lZ = nZ;
    m_state.lRz = nRz;
    SignalLocked();
}

void CVirtualJoystick::SetButton(unsigned nButton, bool bPressed) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // An index at or past kMaxButtons changes nothing but still signals, like Notify.
    if (nButton < JoystickState::kMaxButtons)
        m_state.rgbButtons[nButton] = bPressed ? JoystickState::kPressed : 0;
    SignalLocked();
}

void CVirtualJoystick::SetState(const JoystickState& state) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state = state;
    SignalLocked();
}

void CVirtualJoystick::Notify() {
    std::lock_guard<std::mutex> lock(m_mutex);
    SignalLocked();
}

void CVirtualJoystick::SetLost(bool bLost) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bLost = bLost;
    // Only losing signals; restoring leaves a sleeper asleep until the next change.
    if (bLost)
        SignalLocked();
}

void CVirtualJoystick::FailNextReads(int nReads) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nFailReads = nReads;
}

std::uintptr_t CVirtualJoystick::OpenedWindow() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hOpenedWindow;
}

int CVirtualJoystick::OpenCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nOpens;
}

int CVirtualJoystick::AcquireCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nAcquires;
}

int CVirtualJoystick::WakeUps() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nWakeUps;
}

bool CVirtualJoystick::WaitForSleeper() {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_waiterChanged.wait_for(lock, std::chrono::seconds(10),
                                    [this] { return m_nWaiters > 0; });
}

int CVirtualJoystick::MaxWaiters() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nMaxWaiters;
}

bool CVirtualJoystick::WaitForNoBackend() {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_backendGone.wait_for(lock, std::chrono::seconds(10),
                                  [this] { return m_nLiveBackends == 0; });
}

std::unique_ptr<IJoystickBackend> CVirtualJoystick::CreateBackend() {
    return std::make_unique<CBackend>(*this);
}

JoystickBackendFactory CVirtualJoystick::Factory() {
    // The factory holds a raw pointer to this joystick; each call makes a fresh backend, counted
    // in m_nLiveBackends until destroyed.
    return [this] { return CreateBackend(); };
}
