// camera_bench [REQUESTS-PER-ROUND]: what one camera request costs through the component (an AXIS
// Move, two requests) against a plain connect/send/recv/close loop sending the same bytes to
// the same loopback camera, measured in alternating rounds of one run.
#include "PlainRequest.h"

#include "camera/AxisBehaviour.h"
#include "camera/CameraBehaviour.h"
#include "camera/RequestTemplate.h"

#include "CameraTestServer.h"
#include "LoopbackAddress.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Many short rounds, alternating which side goes first, so that a change of machine load
// (other processes) hits both sides alike; the medians then compare like with like.
constexpr int kRounds = 41;

const char kCredentials[] = "YWRtaW46MTIzNDU=";

// Microseconds per request of one round.
template <class Body> double PerRequestMicros(int nRequests, int nRequestsPerCall, Body body) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < nRequests / nRequestsPerCall; ++i) {
        if (!body()) {
            std::fprintf(stderr, "camera_bench: a request failed\n");
            std::exit(1);
        }
    }
    const double dMicros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    return dMicros / nRequests;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int nRequests = argc > 1 ? std::max(2, std::atoi(argv[1])) : 200; // per round

    CameraTestServer camera(PickFreeLoopbackAddress(), CameraReply::Ok);
    camera.KeepRecords(false);
    CameraParams params;
    params.strIp = camera.Address();
    params.strCredentials = kCredentials;
    CAxisBehaviour axis(params);
    // The same two requests as Move(30, -40, 0), laid out by the component's own template.
    const CRequestTemplate request(camera.Address(), kCredentials, "Keep-Alive");
    const std::string strPanTilt =
        request.Build("/axis-cgi/com/ptz.cgi?continuouspantiltmove=30,40");
    const std::string strZoom = request.Build("/axis-cgi/com/ptz.cgi?continuouszoommove=0");

    const auto Baseline = [&] {
        return PlainRequest(camera.Address(), strPanTilt) &&
               PlainRequest(camera.Address(), strZoom);
    };
    const auto Component = [&] { return axis.Move(30, -40, 0) == 0; };

    PerRequestMicros(nRequests, 2, Baseline); // warm-up of both paths
    PerRequestMicros(nRequests, 2, Component);
    std::vector<double> baseline;
    std::vector<double> component;
    for (int nRound = 0; nRound < kRounds; ++nRound) {
        if (nRound % 2 == 0) {
            baseline.push_back(PerRequestMicros(nRequests, 2, Baseline));
            component.push_back(PerRequestMicros(nRequests, 2, Component));
        } else {
            component.push_back(PerRequestMicros(nRequests, 2, Component));
            baseline.push_back(PerRequestMicros(nRequests, 2, Baseline));
        }
    }

    // A camera that keeps the connection open after a complete reply: the wait ends with the
    // reply, so this costs a round trip too (no baseline: a plain loop would wait for close).
    CameraTestServer keepAliveCamera(PickFreeLoopbackAddress(), CameraReply::KeepOpen);
    keepAliveCamera.KeepRecords(false);
    params.strIp = keepAliveCamera.Address();
    CAxisBehaviour keepAliveAxis(params);
    const double dKeepAlive = PerRequestMicros(std::min(nRequests, 1000), 2,
                                               [&] { return keepAliveAxis.Move(30, -40, 0) == 0; });

    const double dBaseline = Median(baseline);
    const double dComponent = Median(component);
    std::printf("camera request over loopback, median of %d rounds of %d requests\n", kRounds,
                nRequests);
    std::printf("  baseline  plain connect/send/recv/close   %8.1f us/request\n", dBaseline);
    std::printf("  component CAxisBehaviour::Move (2 req.)   %8.1f us/request\n", dComponent);
    std::printf("  ratio component/baseline                  %8.2f (goal <= 1.30)\n",
                dComponent / dBaseline);
    std::printf("  component, keep-alive camera              %8.1f us/request\n", dKeepAlive);
    return 0;
}
