/*
 * Times each stage between a stick change and a request's arrival, in two separate halves. The
 * input half wraps the platform joystick backend in a decorator that stamps when its wait ends and
 * when its read finishes. A handler stamps when the decoded state arrives, and the gaps between
 * these stamps give the wake-up, read and dispatch stages. The socket half drives a CTCPSocketSync
 * against a loopback camera whose observer records each arrival in CArrivals. MeasureStages runs
 * the input half first and fills one StageFigures with the medians.
 */
#include "StageBreakdown.h"

#include "Arrivals.h"
#include "BenchFigures.h"

#include "CameraTestServer.h"
#include "LoopbackAddress.h"
#include "camera/RequestTemplate.h"
#include "camera/TCPSocketSync.h"
#include "input/JoystickBackend.h"
#include "input/JoystickDevice.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using Clock = CArrivals::Clock;

// The platform backend with the moments its wait ended and its read finished.
class CTimedBackend : public IJoystickBackend {
public:
    explicit CTimedBackend(std::unique_ptr<IJoystickBackend> pInner)
        : m_pInner(std::move(pInner)) {}
    bool Open(std::uintptr_t hWnd) override { return m_pInner->Open(hWnd); }
    bool IsAcquired() const override { return m_pInner->IsAcquired(); }
    unsigned ButtonCount() const override { return m_pInner->ButtonCount(); }
    // The woken stamp is taken after the inner wait returns, whether it reported a change or timed
    // out.
    bool WaitForChange(int timeoutMs) override {
        const bool bChanged = m_pInner->WaitForChange(timeoutMs);
        woken = Clock::now();
        return bChanged;
    }
    void Wake() override { m_pInner->Wake(); }
    bool ReadState(JoystickState& state) override {
        const bool bRead = m_pInner->ReadState(state);
        read = Clock::now();
        return bRead;
    }
    bool Acquire() override { return m_pInner->Acquire(); }

    // These stamps are written on the input thread. The measuring loop reads them only after the
    // handler's call count has moved.
    Clock::time_point woken, read;

private:
    std::unique_ptr<IJoystickBackend> m_pInner;
};

// The moment the decoded state reached the handler, which is where the dispatch begins.
class CTimedHandler : public CInputProcessor {
public:
    int ProcessButton(int) override { return Reached(); }
    int ProcessAxes(int, int, int) override { return Reached(); }

    Clock::time_point reached;
    // This atomic is the one field the measuring thread polls to learn that a change went through.
    std::atomic<int> nCalls{0};

private:
    int Reached() {
        reached = Clock::now();
        ++nCalls;
        return 0;
    }
};

void MeasureInputSide(const FakeDirectInput::Control& fake, std::uintptr_t hWnd, int nSamples,
                      int nSpacingMs, StageFigures& figures) {
    CTimedBackend* pBackend = nullptr;
    // The factory captures pBackend by reference, so the device that GetJoystickDevice builds
    // leaves a pointer to its timed backend. The factory is cleared straight after, so only this
    // call uses it.
    SetJoystickBackendFactory([&pBackend]() -> std::unique_ptr<IJoystickBackend> {
        auto pTimed = std::make_unique<CTimedBackend>(CreatePlatformJoystickBackend());
        pBackend = pTimed.get();
        return pTimed;
    });
    CJoystickDevice* pDevice = GetJoystickDevice(hWnd);
    SetJoystickBackendFactory({});
    if (!pDevice)
        throw std::runtime_error("no device on the stand-in DirectInput");
    CTimedHandler handler;
    pDevice->Start(&handler);
    std::vector<double> wakeUp, stateRead, dispatch;
    for (int i = 0; i < nSamples; ++i) {
        // The count is taken before the axes change, so the wait below ends only on the handler's
        // next call.
        const int nBefore = handler.nCalls;
        const Clock::time_point start = Clock::now();
        fake.SetAxes(i % 2 ? 40 : -40, 0, 0, 0);
        // Polls about once per millisecond and throws after more than 5000 waits, so a stalled
        // input thread ends the run.
        for (int nWait = 0; handler.nCalls == nBefore; ++nWait) {
            if (nWait > 5000)
                throw std::runtime_error("the input thread did not report a change");
            Sleep(1);
        }
        // The stamps chain as start, woken, read, reached. The three stages therefore add up to
        // the whole input-side latency of the sample.
        wakeUp.push_back(Micros(pBackend->woken - start));
        stateRead.push_back(Micros(pBackend->read - pBackend->woken));
        dispatch.push_back(Micros(handler.reached - pBackend->read));
        // Alternating the pan between -40 and 40 makes every sample a real change, and the spacing
        // lets each one settle.
        Sleep(nSpacingMs);
    }
    pDevice->Stop(&handler);
    pDevice->Release();
    figures.wakeUp = Summarise(wakeUp).median;
    figures.stateRead = Summarise(stateRead).median;
    figures.dispatch = Summarise(dispatch).median;
}

void MeasureSocketSide(int nSamples, int nSpacingMs, StageFigures& figures) {
    CArrivals arrivals;
    CameraTestServer camera(PickFreeLoopbackAddress());
    camera.SetRequestObserver([&](const CameraConnection&) { arrivals.Arrived(); });
    const CRequestTemplate request(camera.Address(), "YWRtaW46MTIzNDU=", "close");
    const std::string strBytes = request.Build("/axis-cgi/com/ptz.cgi?continuouspantiltmove=40,0");
    std::vector<double> setUp, connect, send, delivery;
    CTCPSocketSync socket(camera.Address().c_str(), 80);
    for (int i = 0; i < nSamples; ++i) {
        // Connect makes the socket ready first; the set-up alone is timed on a socket that
        // is then dropped, and subtracted from the connect.
        Clock::time_point start = Clock::now();
        socket.Create(kRequestTimeoutMs, 0);
        const double setUpOnly = Micros(Clock::now() - start);
        socket.Close();
        // Half the spacing falls before the connect and half after the close, so each request
        // starts from an idle socket.
        Sleep(nSpacingMs / 2);
        start = Clock::now();
        // Any result other than 1 is treated as a failed connect.
        if (socket.Connect(kRequestTimeoutMs, 0) != 1)
            throw std::runtime_error("connect to the loopback camera failed");
        const Clock::time_point connected = Clock::now();
        socket.Send(strBytes.data(), static_cast<int>(strBytes.size()));
        const Clock::time_point sent = Clock::now();
        // Each iteration sends exactly one request, so arrival i belongs to this sample. WaitFor
        // throws after ten seconds without it.
        const Clock::time_point arrived = arrivals.WaitFor(static_cast<std::size_t>(i));
        char reply[512];
        // The reply is read before closing; its contents are not used.
        socket.Receive(reply, sizeof reply);
        socket.Close();
        setUp.push_back(setUpOnly);
        // For example, a connect timed at 120 us with 30 us of set-up records 90 us.
        connect.push_back(Micros(connected - start) - setUpOnly);
        send.push_back(Micros(sent - connected));
        delivery.push_back(Micros(arrived - sent));
        Sleep(nSpacingMs / 2);
    }
    figures.socketSetUp = Summarise(setUp).median;
    figures.connect = Summarise(connect).median;
    figures.send = Summarise(send).median;
    figures.delivery = Summarise(delivery).median;
}

} // namespace

// The input half runs to completion before any socket work begins, so the two halves never
// overlap.
StageFigures MeasureStages(const FakeDirectInput::Control& fake, std::uintptr_t hWnd, int nSamples,
                           int nSpacingMs) {
    StageFigures figures{};
    MeasureInputSide(fake, hWnd, nSamples, nSpacingMs, figures);
    MeasureSocketSide(nSamples, nSpacingMs, figures);
    return figures;
}
