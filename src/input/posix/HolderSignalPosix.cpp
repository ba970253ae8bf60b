/*
 * Backs the holder signal with one condition variable: NotifyAll wakes all waiters, and
 * WaitForNotify unlocks the caller's mutex while blocked and relocks it before returning.
 */
#include "input/HolderSignal.h"

#include <condition_variable>

// No window messages here: a plain condition variable.
struct CHolderSignal::Waiters {
    std::condition_variable changed;
};

CHolderSignal::CHolderSignal() : m_pWaiters(new Waiters) {}

CHolderSignal::~CHolderSignal() {
    delete m_pWaiters;
}

void CHolderSignal::NotifyAll() {
    m_pWaiters->changed.notify_all();
}

void CHolderSignal::WaitForNotify(std::unique_lock<std::mutex>& lock) {
    m_pWaiters->changed.wait(lock);
}
