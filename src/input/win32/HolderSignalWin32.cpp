#include "input/HolderSignal.h"

#include <windows.h>

#include <algorithm>
#include <vector>

// Every sleeping waiter has an event of its own, registered under the device's mutex, so a
// NotifyAll made after a waiter checked its condition always reaches it.
struct CHolderSignal::Waiters {
    std::vector<HANDLE> events;
};

namespace {

// Runs the sent messages now waiting for this thread, and only those: PM_QS_SENDMESSAGE
// dispatches nothing posted, and PM_NOREMOVE leaves the queue as it was.
void ServiceSentMessages() {
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

// Sleeps on hEvent while letting other threads' SendMessage to this thread's windows through.
void WaitServicingSentMessages(HANDLE hEvent) {
    for (;;) {
        // A message sent before the wait began is not "new" to the wait below: run it first.
        ServiceSentMessages();
        const DWORD dwResult = MsgWaitForMultipleObjectsEx(1, &hEvent, INFINITE, QS_SENDMESSAGE, 0);
        if (dwResult == WAIT_OBJECT_0 + 1)
            continue;
        if (dwResult == WAIT_FAILED) // cannot happen with a valid handle; never spin on it
            WaitForSingleObject(hEvent, INFINITE);
        return;
    }
}

} // namespace

CHolderSignal::CHolderSignal() : m_pWaiters(new Waiters) {}

CHolderSignal::~CHolderSignal() {
    delete m_pWaiters;
}

void CHolderSignal::NotifyAll() {
    for (HANDLE hEvent : m_pWaiters->events)
        SetEvent(hEvent);
}

void CHolderSignal::WaitForNotify(std::unique_lock<std::mutex>& lock) {
    HANDLE hEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!hEvent) {
        // No handle to sleep on: look again shortly, still answering sent messages.
        lock.unlock();
        ServiceSentMessages();
        Sleep(1);
        lock.lock();
        return;
    }
    m_pWaiters->events.push_back(hEvent);
    lock.unlock();
    WaitServicingSentMessages(hEvent);
    lock.lock();
    auto& events = m_pWaiters->events;
    events.erase(std::find(events.begin(), events.end(), hEvent));
    CloseHandle(hEvent);
}
