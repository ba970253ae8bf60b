// The component's end-to-end latency: from a state change of the (virtual) joystick, through
// the input thread, the dispatch and the AXIS behaviour, to the arrival of the pan-tilt
// request at a loopback camera. The baseline, measured in the same run against the same
// camera, is the camera benchmark's plain request (connect, send, receive, close) of the
// very bytes the component sent. Prints median and 99th percentile of both and their ratio.

#include "component/JoystickDispatch.h"
#include "component/tests/SiteDocument.h"
#include "input/JoystickDevice.h"
#include "input/virtual/VirtualJoystick.h"
#include "params/ParamDocument.h"

#include "Arrivals.h"
#include "BenchFigures.h"
#include "CameraTestServer.h"
#include "LoopbackAddress.h"
#include "PlainRequest.h"

#include <cstdio>
#include <vector>

namespace {

using Clock = CArrivals::Clock;
constexpr int kSamples = 2000;
constexpr int kWarmUp = 100;

class CNoEvents : public IHostEvents {
    void OnRec(int) override {}
    void OnDetect(int) override {}
    void OnScript(std::uint32_t, const std::string&) override {}
    void OnCameraChange(int) override {}
    void OnJoystickInit(int) override {}
};

// Joystick change to the pan-tilt request's arrival. Each Move sends two requests; the next
// change waits until both have arrived, so the input thread is idle again.
double ComponentSample(CVirtualJoystick& joystick, CArrivals& arrivals, size_t& nRequests,
                       int nPan) {
    const Clock::time_point start = Clock::now();
    joystick.SetAxes(nPan, 0, 0);
    const Clock::time_point arrived = arrivals.WaitFor(nRequests);
    arrivals.WaitFor(nRequests + 1);
    nRequests += 2;
    return Micros(arrived - start);
}

// The camera benchmark's transport baseline with the very bytes the component sent: connect,
// send, receive until the camera closes, close.
double BaselineSample(const CameraTestServer& camera, const std::string& strBytes,
                      CArrivals& arrivals, size_t& nRequests) {
    const Clock::time_point start = Clock::now();
    PlainRequest(camera.Address(), strBytes);
    return Micros(arrivals.WaitFor(nRequests++) - start);
}

} // namespace

int main() {
    CArrivals arrivals;
    CameraTestServer camera(PickFreeLoopbackAddress());
    camera.SetRequestObserver([&](const CameraConnection&) { arrivals.Arrived(); });

    CVirtualJoystick joystick;
    SetJoystickBackendFactory(joystick.Factory());
    SiteDocument site;
    site.cameras = {{1, "AXIS", camera.Address(), "2", {}}};
    CParamDocument document;
    document.LoadUtf8(site.Xml());
    CNoEvents events;
    CJoystickDispatch dispatch(events);
    CJoystickDevice* pDevice = GetJoystickDevice(1);
    if (!pDevice) {
        std::fprintf(stderr, "no virtual joystick device\n");
        return 1;
    }
    dispatch.Load(document, static_cast<int>(pDevice->ButtonCount()));
    pDevice->Start(&dispatch);

    // Warm-up, which also yields the bytes of the component's pan-tilt request; then the two
    // kinds of sample alternate, so that load on the machine falls on both alike.
    size_t nRequests = 0;
    for (int i = 0; i < kWarmUp; ++i)
        ComponentSample(joystick, arrivals, nRequests, i % 2 ? 40 : -40);
    const std::string strBytes = camera.Connections().front().strBytes;
    std::vector<double> componentSamples, baselineSamples;
    for (int i = 0; i < kSamples; ++i) {
        componentSamples.push_back(
            ComponentSample(joystick, arrivals, nRequests, i % 2 ? 40 : -40));
        baselineSamples.push_back(BaselineSample(camera, strBytes, arrivals, nRequests));
    }
    pDevice->Stop(&dispatch);
    pDevice->Release();
    SetJoystickBackendFactory({});
    const Percentiles component = Summarise(componentSamples);
    const Percentiles baseline = Summarise(baselineSamples);

    std::printf("end to end, joystick change -> pan-tilt request at the camera (%d samples)\n",
                kSamples);
    std::printf("  %-44s median %8.1f us   p99 %8.1f us\n",
                "component (input thread, dispatch, AXIS Move)", component.median, component.p99);
    std::printf("  %-44s median %8.1f us   p99 %8.1f us\n",
                "baseline (plain request of the same bytes)", baseline.median, baseline.p99);
    std::printf("  ratio component / baseline: median %.2fx, p99 %.2fx\n",
                component.median / baseline.median, component.p99 / baseline.p99);
    PrintFigure("native stick -> camera, median", component.median, baseline.median, "us",
                "<= 1.3x");
    PrintFigure("native stick -> camera, p99", component.p99, baseline.p99, "us", "<= 1.5x");
    return 0;
}
