// Input thread figures on the virtual joystick: latency from a state change to the handler
// call (against a bare thread wake-up measured in the same run), a flood of changes against a
// slow handler, and the cost of an idle device.
#include "BenchFigures.h"
#include "input/JoystickDevice.h"
#include "input/virtual/VirtualJoystick.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Turns a clock span into fractional microseconds, so a 1500 ns span becomes 1.5 and
// sub-microsecond differences survive into the percentiles.
double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Records when each call arrived and what it carried.
class CTimingHandler : public CInputProcessor {
public:
    // Bumped last in Arrive, after lastCall and nLastTilt are written, so a thread that sees the
    // count reach n also sees the time and tilt of that call.
    std::atomic<int> nCalls{0};
    // Starts at -1 so that no tilt Flood sends (0 to nChanges - 1) matches before a call arrives;
    // button calls store -1 as well.
    std::atomic<int> nLastTilt{-1};
    Clock::time_point lastCall;
    // Zero means the handler returns at once; Flood sets 1 ms to make the handler slower than the
    // stream of changes.
    std::chrono::microseconds work{0};

    int ProcessButton(int) override { return Arrive(-1); }
    int ProcessAxes(int, int nTilt, int) override { return Arrive(nTilt); }

private:
    // The time is taken on entry, before the simulated work, so a latency sample never includes
    // the handler's own delay.
    int Arrive(int nTilt) {
        lastCall = Clock::now();
        if (work.count() > 0)
            std::this_thread::sleep_for(work);
        nLastTilt.store(nTilt);
        nCalls.fetch_add(1);
        return 0;
    }
};

// A thread counted as waiting may still be on its way into the kernel; both figures are
// taken from a thread that is really asleep, as an idle joystick's is.
void SettleIntoSleep() {
    std::this_thread::sleep_for(std::chrono::microseconds(50));
}

// Yields rather than sleeps and has no timeout, so a call that never comes hangs the benchmark.
void WaitForCalls(const CTimingHandler& handler, int n) {
    while (handler.nCalls.load() < n)
        std::this_thread::yield();
}

// The floor: one auto-reset signal and one thread wake-up, as bare as it gets.
Percentiles BaselineWakeUp(int nSamples) {
    std::mutex mutex;
    std::condition_variable cv;
    // bAsleep is only set and read under the mutex, and the waiter releases that mutex only inside
    // cv.wait, so the main thread can see true only once the waiter is waiting.
    bool bSignal = false, bQuit = false, bAsleep = false;
    std::atomic<int> nWoken{0};
    Clock::time_point woken;
    std::thread waiter([&] {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            bAsleep = true;
            cv.wait(lock, [&] { return bSignal || bQuit; });
            bAsleep = false;
            if (bQuit)
                return;
            // Clearing the flag after each wake makes the signal auto-reset: one notify yields
            // exactly one sample.
            bSignal = false;
            // Written before nWoken is bumped, so the main thread reads the time of wake i after
            // it sees the count pass i.
            woken = Clock::now();
            nWoken.fetch_add(1);
        }
    });
    std::vector<double> samples;
    auto asleep = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return bAsleep;
    };
    for (int i = 0; i < nSamples; ++i) {
        while (!asleep())
            std::this_thread::yield();
        SettleIntoSleep();
        // The clock starts before the lock and notify, so each sample includes the cost of
        // signalling as well as the wake-up.
        const Clock::time_point start = Clock::now();
        {
            std::lock_guard<std::mutex> lock(mutex);
            bSignal = true;
        }
        cv.notify_one();
        // Sample i is complete when nWoken reaches i + 1.
        while (nWoken.load() <= i)
            std::this_thread::yield();
        samples.push_back(Micros(woken - start));
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Setting bQuit under the lock before notifying ensures the waiter's predicate sees it and
        // the join returns.
        bQuit = true;
    }
    cv.notify_one();
    waiter.join();
    return Summarise(samples);
}

Percentiles DeviceLatency(CVirtualJoystick& joystick, CJoystickDevice& device, int nSamples) {
    CTimingHandler handler;
    device.Start(&handler);
    joystick.WaitForSleeper();
    std::vector<double> samples;
    for (int i = 0; i < nSamples; ++i) {
        SettleIntoSleep();
        const Clock::time_point start = Clock::now();
        // Tilt changes on every sample, so each call is a real state change; pan cycles from -100
        // to 100 (i = 0 gives -100, i = 200 gives 100, i = 201 gives -100 again).
        joystick.SetAxes(i % 201 - 100, i, 0);
        WaitForCalls(handler, i + 1);
        samples.push_back(Micros(handler.lastCall - start));
        // Each sample begins from a device thread that has gone back to sleep, matching the
        // baseline's asleep waiter.
        joystick.WaitForSleeper();
    }
    device.Stop(&handler);
    return Summarise(samples);
}

struct FloodResult {
    int nCalls;
    double seconds;
    bool bLastStateReported;
};

// nChanges changes, paced nPaceMicros apart (0: back to back), against a 1 ms handler.
FloodResult Flood(CVirtualJoystick& joystick, CJoystickDevice& device, int nChanges,
                  int nPaceMicros) {
    CTimingHandler handler;
    handler.work = std::chrono::milliseconds(1);
    device.Start(&handler);
    joystick.WaitForSleeper();
    const Clock::time_point start = Clock::now();
    Clock::time_point next = start;
    for (int i = 0; i < nChanges; ++i) {
        // Busy-waits against an absolute deadline, so lateness doesn't accumulate: at 50 us, 10000
        // changes span at least 0.5 s.
        if (nPaceMicros > 0) {
            next += std::chrono::microseconds(nPaceMicros);
            while (Clock::now() < next) {
            }
        }
        joystick.SetAxes(0, i, 0);
    }
    // The wait ends on the final state being reported, not on a call count, and gives up after 30
    // s; bLastStateReported then reads false.
    while (handler.nLastTilt.load() != nChanges - 1 &&
           Clock::now() - start < std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    device.Stop(&handler);
    return {handler.nCalls.load(), seconds, handler.nLastTilt.load() == nChanges - 1};
}

} // namespace

int main() {
    CVirtualJoystick joystick;
    // The virtual joystick's factory is installed before GetJoystickDevice, and the empty factory
    // at the end removes it after the device is released.
    SetJoystickBackendFactory(joystick.Factory());
    CJoystickDevice* pDevice = GetJoystickDevice(1);
    if (!pDevice)
        return 1;

    constexpr int kSamples = 5000;
    const Percentiles baseline = BaselineWakeUp(kSamples);
    const Percentiles latency = DeviceLatency(joystick, *pDevice, kSamples);
    std::printf("latency, state change to handler call (%d samples)\n", kSamples);
    std::printf("  bare thread wake-up (baseline): median %7.1f us, p99 %7.1f us\n",
                baseline.median, baseline.p99);
    std::printf("  joystick device:                median %7.1f us, p99 %7.1f us\n", latency.median,
                latency.p99);
    std::printf("  ratio to baseline:              median %7.2f x,  p99 %7.2f x\n",
                latency.median / baseline.median, latency.p99 / baseline.p99);
    PrintFigure("native input latency, median", latency.median, baseline.median, "us", "-");
    PrintFigure("native input latency, p99", latency.p99, baseline.p99, "us", "-");

    constexpr int kChanges = 10000;
    std::printf("flood: %d state changes, handler takes 1 ms per call\n", kChanges);
    std::printf("  (baseline: one call per change would take %.1f s)\n", kChanges / 1000.0);
    for (int nPace : {0, 50}) {
        const FloodResult r = Flood(joystick, *pDevice, kChanges, nPace);
        // With 1 ms per call, calls can't exceed elapsed milliseconds; for example 0.5 s allows at
        // most 500, printed as 501 with the extra one.
        const double bound = r.seconds * 1000.0 + 1;
        std::printf("  %-22s %5d calls in %6.3f s (bound by handler speed: %6.0f), "
                    "%4.1f%% of changes, last state reported: %s\n",
                    nPace ? "one every 50 us:" : "back to back:", r.nCalls, r.seconds, bound,
                    100.0 * r.nCalls / kChanges, r.bLastStateReported ? "yes" : "NO");
    }

    CTimingHandler idle;
    pDevice->Start(&idle);
    joystick.WaitForSleeper();
    const int nWakeUpsBefore = joystick.WakeUps();
    const std::clock_t cpuBefore = std::clock();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    // std::clock covers the whole process, so the CPU figure includes this sleeping main thread,
    // not only the device thread.
    const double cpuMs = 1000.0 * double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    const int nIdleWakeUps = joystick.WakeUps() - nWakeUpsBefore;
    pDevice->Stop(&idle);
    std::printf("idle device, 2 s: %d wake-ups, %d handler calls, %.2f ms CPU for the process\n",
                nIdleWakeUps, idle.nCalls.load(), cpuMs);

    pDevice->Release();
    SetJoystickBackendFactory({});
    return 0;
}
