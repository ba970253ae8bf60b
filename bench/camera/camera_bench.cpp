// camera_bench [REQUESTS-PER-ROUND]: what one camera request costs through the component (an AXIS
// Move, two requests) against a plain connect/send/recv/close loop sending the same bytes to
// the same loopback camera, and what a camera that demands Digest costs once it runs against
// one that takes Basic, each measured in alternating rounds of one run.
#include "BenchFigures.h"
#include "PlainRequest.h"

#include "camera/AxisBehaviour.h"
#include "camera/CameraBehaviour.h"
#include "camera/DigestAuthorization.h"
#include "camera/DigestChallenge.h"
#include "camera/RequestTemplate.h"

#include "CameraTestServer.h"
#include "LoopbackAddress.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Many short rounds, rotating which side goes first, so that a change of machine load
// (other processes) hits every side alike; the medians then compare like with like.
constexpr int kRounds = 41;

const char kLogin[] = "admin";
const char kPassword[] = "12345";
const char kCredentials[] = "YWRtaW46MTIzNDU="; // base64 of "admin:12345"

// Microseconds per request of one round; one call of body sends nRequestsPerCall requests.
double PerRequestMicros(int nRequests, int nRequestsPerCall, const std::function<bool()>& body) {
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

// The median microseconds per request of each side, measured in kRounds rounds after one
// warm-up round each; round r starts with side r % n.
std::vector<double> AlternatingMedians(int nRequests, int nRequestsPerCall,
                                       const std::vector<std::function<bool()>>& sides) {
    const std::size_t nSides = sides.size();
    for (const auto& side : sides)
        PerRequestMicros(nRequests, nRequestsPerCall, side);
    std::vector<std::vector<double>> rounds(nSides);
    for (int nRound = 0; nRound < kRounds; ++nRound) {
        for (std::size_t k = 0; k < nSides; ++k) {
            const std::size_t nSide = (static_cast<std::size_t>(nRound) + k) % nSides;
            rounds[nSide].push_back(PerRequestMicros(nRequests, nRequestsPerCall, sides[nSide]));
        }
    }
    std::vector<double> medians;
    for (const auto& values : rounds)
        medians.push_back(Median(values));
    return medians;
}

CameraParams AxisParams(const std::string& strAddress) {
    CameraParams params;
    params.brand = kBrandAxis;
    params.strIp = strAddress;
    params.strCredentials = kCredentials;
    params.strLogin = kLogin;
    params.strPassword = kPassword;
    return params;
}

// A loopback camera that checks every request the way a camera in that mode would.
std::unique_ptr<CameraTestServer> AuthCamera(CameraAuthMode mode, bool bSha256) {
    auto pCamera = std::make_unique<CameraTestServer>(PickFreeLoopbackAddress(), CameraReply::Ok);
    pCamera->KeepRecords(false);
    CameraAuthSettings settings;
    settings.mode = mode;
    settings.strLogin = kLogin;
    settings.strPassword = kPassword;
    settings.bSha256 = bSha256;
    pCamera->SetAuth(settings);
    return pCamera;
}

void ComponentAgainstPlainLoop(int nRequests) {
    CameraTestServer camera(PickFreeLoopbackAddress(), CameraReply::Ok);
    camera.KeepRecords(false);
    CAxisBehaviour axis(AxisParams(camera.Address()));
    // The same two requests as Move(30, -40, 0), laid out by the component's own template.
    const CRequestTemplate request(camera.Address(), kCredentials, "Keep-Alive");
    const std::string strPanTilt =
        request.Build("/axis-cgi/com/ptz.cgi?continuouspantiltmove=30,40");
    const std::string strZoom = request.Build("/axis-cgi/com/ptz.cgi?continuouszoommove=0");

    const std::vector<double> medians =
        AlternatingMedians(nRequests, 2,
                           {[&] {
                                return PlainRequest(camera.Address(), strPanTilt) &&
                                       PlainRequest(camera.Address(), strZoom);
                            },
                            [&] { return axis.Move(30, -40, 0) == 0; }});

    // A camera that keeps the connection open after a complete reply: the wait ends with the
    // reply, so this costs a round trip too (no baseline: a plain loop would wait for close).
    CameraTestServer keepAliveCamera(PickFreeLoopbackAddress(), CameraReply::KeepOpen);
    keepAliveCamera.KeepRecords(false);
    CAxisBehaviour keepAliveAxis(AxisParams(keepAliveCamera.Address()));
    const double dKeepAlive = PerRequestMicros(std::min(nRequests, 1000), 2,
                                               [&] { return keepAliveAxis.Move(30, -40, 0) == 0; });

    std::printf("camera request over loopback, median of %d rounds of %d requests\n", kRounds,
                nRequests);
    std::printf("  baseline  plain connect/send/recv/close   %8.1f us/request\n", medians[0]);
    std::printf("  component CAxisBehaviour::Move (2 req.)   %8.1f us/request\n", medians[1]);
    std::printf("  ratio component/baseline                  %8.2f (goal <= 1.30)\n",
                medians[1] / medians[0]);
    std::printf("  component, keep-alive camera              %8.1f us/request\n", dKeepAlive);
    PrintFigure("native camera request (AXIS Move)", medians[1], medians[0], "us", "<= 1.3x");
}

// Once a camera has sent its Digest challenge, every request carries Digest from the start:
// one round trip, like Basic. The cameras check what they receive (the Digest ones compute
// the expected response), as real ones do, so both sides pay for their scheme on each end.
void DigestAgainstBasic(int nRequests) {
    const auto pBasicCamera = AuthCamera(CameraAuthMode::Basic, false);
    const auto pMd5Camera = AuthCamera(CameraAuthMode::DigestOnly, false);
    const auto pSha256Camera = AuthCamera(CameraAuthMode::DigestOnly, true);
    CAxisBehaviour basic(AxisParams(pBasicCamera->Address()));
    CAxisBehaviour md5(AxisParams(pMd5Camera->Address()));
    CAxisBehaviour sha256(AxisParams(pSha256Camera->Address()));
    // The first Move of a Digest camera meets the 401 and keeps the challenge; the warm-up
    // round of AlternatingMedians does that, so every measured request is steady state.
    const std::vector<double> medians = AlternatingMedians(
        nRequests, 2,
        {[&] { return basic.Move(30, -40, 0) == 0; }, [&] { return md5.Move(30, -40, 0) == 0; },
         [&] { return sha256.Move(30, -40, 0) == 0; }});

    std::printf("camera that demands Digest, steady state, against one that takes Basic,\n"
                "median of %d rounds of %d requests\n",
                kRounds, nRequests);
    std::printf("  baseline  Basic camera                    %8.1f us/request\n", medians[0]);
    std::printf("  Digest MD5 camera                         %8.1f us/request\n", medians[1]);
    std::printf("  Digest SHA-256 camera                     %8.1f us/request\n", medians[2]);
    std::printf("  ratio Digest MD5/Basic                    %8.2f (goal <= 1.10)\n",
                medians[1] / medians[0]);
    std::printf("  ratio Digest SHA-256/Basic                %8.2f (goal <= 1.10)\n",
                medians[2] / medians[0]);
    PrintFigure("native Digest MD5 request (baseline: Basic)", medians[1], medians[0], "us",
                "<= 1.1x");
    PrintFigure("native Digest SHA-256 request (baseline: Basic)", medians[2], medians[0], "us",
                "<= 1.1x");

    // The loopback cameras above verify every answer on this machine's cores, in a thread of
    // their own per connection; a real camera pays that on its own hardware. What Digest adds
    // to the component alone is building the Authorization value.
    for (const bool bSha256 : {false, true}) {
        CDigestSession session(kLogin, kPassword);
        const std::string strChallenge =
            std::string("Digest realm=\"bench\", qop=\"auth\", nonce=\"0123456789abcdef\", ") +
            (bSha256 ? "algorithm=SHA-256" : "algorithm=MD5");
        session.Remember(ParseDigestChallenges(strChallenge).front());
        std::vector<double> rounds;
        for (int nRound = 0; nRound < kRounds; ++nRound)
            rounds.push_back(PerRequestMicros(nRequests, 1, [&] {
                return !session.NextAuthorization("/axis-cgi/com/ptz.cgi?continuouszoommove=0")
                            .empty();
            }));
        const double dBuild = Median(rounds);
        const char* pszName = bSha256 ? "SHA-256" : "MD5";
        std::printf("  component's own Digest %-7s          %8.1f us/request (%.2f of Basic)\n",
                    pszName, dBuild, (medians[0] + dBuild) / medians[0]);
        const std::string strFigure = std::string("native Basic request + component's Digest ") +
                                      pszName + " (baseline: Basic)";
        PrintFigure(strFigure.c_str(), medians[0] + dBuild, medians[0], "us", "<= 1.1x");
    }
}

} // namespace

int main(int argc, char** argv) {
    const int nRequests = argc > 1 ? std::max(2, std::atoi(argv[1])) : 200; // per round
    ComponentAgainstPlainLoop(nRequests);
    DigestAgainstBasic(nRequests);
    return 0;
}
