#pragma once
#include <mutex>

// The condition the device's holders wait on (a handler call ending, the input thread
// ending), under the device's mutex. Every waiter is a holder's thread, never the input
// thread.
//
// On Windows a holder's thread is usually the host's user-interface thread, and a handler on
// the input thread may be inside SendMessage to a window of that very thread (an event sink
// reaching its UI). So a wait there services cross-thread sent messages while it waits, and
// dispatches nothing else: posted input must not re-enter the host in the middle of Release.
class CHolderSignal {
public:
    CHolderSignal();
    CHolderSignal(const CHolderSignal&) = delete;
    CHolderSignal& operator=(const CHolderSignal&) = delete;
    ~CHolderSignal();

    // The device's mutex is held.
    void NotifyAll();

    // Returns once pred() holds; lock is the device's mutex, held on entry and on return.
    template <typename Pred> void Wait(std::unique_lock<std::mutex>& lock, Pred pred) {
        while (!pred())
            WaitForNotify(lock);
    }

private:
    // Unlocks, sleeps until a NotifyAll made after the unlock (or spuriously), relocks.
    void WaitForNotify(std::unique_lock<std::mutex>& lock);

    struct Waiters;
    Waiters* const m_pWaiters; // the platform's record of who sleeps
};
