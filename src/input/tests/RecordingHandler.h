#pragma once
#include "input/InputProcessor.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>
#include <vector>

// What a handler heard, in order.
struct Report {
    enum Kind { Button, Axes, Lost, Suspended } kind;
    int a = 0, b = 0, c = 0;

    static Report Press(int n) { return {Button, n}; }
    static Report Move(int pan, int tilt, int zoom) { return {Axes, pan, tilt, zoom}; }
    static Report ControllerLost() { return {Lost}; }
    static Report InputSuspended() { return {Suspended}; }
    bool operator==(const Report& o) const {
        return kind == o.kind && a == o.a && b == o.b && c == o.c;
    }
};

inline std::ostream& operator<<(std::ostream& os, const Report& r) {
    switch (r.kind) {
    case Report::Button:
        return os << "Button(" << r.a << ")";
    case Report::Axes:
        return os << "Axes(" << r.a << ", " << r.b << ", " << r.c << ")";
    case Report::Lost:
        return os << "Lost";
    case Report::Suspended:
        return os << "Suspended";
    }
    return os;
}

// Records every call from the input thread; an optional hook runs inside each call (after
// the report is recorded), to make a handler slow or to act from inside it.
class CRecordingHandler : public CInputProcessor {
public:
    std::function<void()> onCall;

    int ProcessButton(int nButton) override { return Record(Report::Press(nButton)); }
    int ProcessAxes(int nPan, int nTilt, int nZoom) override {
        return Record(Report::Move(nPan, nTilt, nZoom));
    }
    void OnControllerLost() override { Record(Report::ControllerLost()); }
    void OnInputSuspended() override { Record(Report::InputSuspended()); }

    // Waits until at least n reports arrived; false after 10 s.
    bool WaitFor(size_t n) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_arrived.wait_for(lock, std::chrono::seconds(10),
                                  [&] { return m_reports.size() >= n; });
    }
    std::vector<Report> Reports() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reports;
    }

private:
    int Record(const Report& report) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_reports.push_back(report);
        }
        m_arrived.notify_all();
        if (onCall)
            onCall();
        return 0;
    }

    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<Report> m_reports;
};

// A gate a handler call can be held at until the test opens it.
class CGate {
public:
    void Open() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bOpen = true;
        }
        m_cv.notify_all();
    }
    void Pass() {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_nWaiting;
        m_cv.notify_all();
        m_cv.wait(lock, [this] { return m_bOpen; });
    }
    // Waits until a call is held at the gate.
    bool WaitForArrival() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::seconds(10), [this] { return m_nWaiting > 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_bOpen = false;
    int m_nWaiting = 0;
};
