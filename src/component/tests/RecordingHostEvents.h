/*
 * Records each host event as text, in the order the events arrive, so that tests can compare the
 * recorded list with an expected list. Every callback formats its arguments and passes the string
 * to Add. Add appends under the mutex and wakes any thread in WaitForCount. Events and
 * WaitForCount take the same mutex, so a reader sees either all of an append or none of it.
 */
#pragma once
// Host events as text ("OnRec(101)", "OnScript(7, Свет)"), recorded in order. Thread-safe:
// the input thread reports while the test reads and waits.

#include "component/HostEvents.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

class CRecordingHostEvents : public IHostEvents {
public:
    void OnRec(int iCamID) override { Add("OnRec(" + std::to_string(iCamID) + ")"); }
    void OnDetect(int iCamID) override { Add("OnDetect(" + std::to_string(iCamID) + ")"); }
    void OnScript(std::uint32_t ulScriptID, const std::string& strScriptName) override {
        Add("OnScript(" + std::to_string(ulScriptID) + ", " + strScriptName + ")");
    }
    void OnCameraChange(int iCamID) override {
        Add("OnCameraChange(" + std::to_string(iCamID) + ")");
    }
    void OnJoystickInit(int iCamID) override {
        Add("OnJoystickInit(" + std::to_string(iCamID) + ")");
    }

    // Returns a copy made under the lock, so the caller can go through it while the input thread
    // keeps appending.
    std::vector<std::string> Events() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    // Counts every event since construction, not just new ones. Returns false if fewer than nCount
    // events exist when the limit runs out; the predicate also covers spurious wakeups.
    bool WaitForCount(size_t nCount, std::chrono::milliseconds limit) const {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return m_events.size() >= nCount; });
    }

private:
    void Add(std::string strEvent) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(std::move(strEvent));
        m_changed.notify_all();
    }

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<std::string> m_events;
};
