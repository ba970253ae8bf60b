#pragma once
// When each complete request arrived at a loopback camera: the end point of every latency
// the benchmarks measure, taken on the camera's own thread as the request completes.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

class CArrivals {
public:
    using Clock = std::chrono::steady_clock;

    // Give this to CameraTestServer::SetRequestObserver.
    void Arrived() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_times.push_back(Clock::now());
        m_changed.notify_all();
    }
    // The arrival time of request n (0-based), waiting for it. A request that has not come
    // within seconds never will (the component failed): that throws, so a broken run ends
    // instead of hanging.
    Clock::time_point WaitFor(std::size_t n) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_times.size() > n; }))
            throw std::runtime_error("request " + std::to_string(n) + " never reached the camera");
        return m_times[n];
    }
    std::size_t Count() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_times.size();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Clock::time_point> m_times;
};

inline double Micros(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}
