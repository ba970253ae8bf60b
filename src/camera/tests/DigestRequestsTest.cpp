// Cameras that demand Digest, over real sockets: one extra round trip for the first request
// only, a stale nonce retried once, a wrong password never looped on, and Basic cameras
// untouched.
#include "CameraFixture.h"

#include "camera/SendRequest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using Lines = std::vector<std::string>;

// Adds login and password so the behaviour can answer a Digest challenge; the Basic credentials
// from MakeParams are still what the first request carries.
CameraParams DigestParams(const std::string& strIp) {
    CameraParams params = MakeParams(strIp);
    params.strLogin = "admin";
    params.strPassword = "12345";
    return params;
}

// The Authorization scheme of each connection, and its nonce count for Digest.
Lines Schemes(const CameraTestServer& server) {
    Lines schemes;
    for (const CameraConnection& connection : server.Connections()) {
        // Builds entries such as "Basic" or "Digest nc=00000001". The 11 characters are "nc=" plus
        // eight hex digits, and a request without "nc=" gives its scheme alone.
        std::string strScheme = CCameraAuthenticator::SchemeOf(connection.strBytes);
        const std::size_t nCount = connection.strBytes.find("nc=");
        if (nCount != std::string::npos)
            strScheme += " " + connection.strBytes.substr(nCount, 11);
        schemes.push_back(strScheme);
    }
    return schemes;
}

// The request without its Authorization line.
std::string WithoutAuthorization(const std::string& strRequest) {
    // Expects an Authorization line to be present; cuts from its start through its closing CRLF.
    const std::size_t nStart = strRequest.find("Authorization: ");
    return strRequest.substr(0, nStart) + strRequest.substr(strRequest.find("\r\n", nStart) + 2);
}

// Two Sony moves send two requests each. Only the first request goes out with Basic; the 401
// challenge it gets makes it go again with Digest nc=1. After that each request is sent once with
// Digest and a count one higher, so 1 Basic plus 4 Digest make five connections.
TEST(DigestRequests, SteadyStateIsOneRoundTripPerRequest) {
    for (bool bSha256 : {false, true}) {
        SCOPED_TRACE(bSha256 ? "SHA-256" : "MD5");
        CameraTestServer server(PickFreeLoopbackAddress());
        server.SetAuth({CameraAuthMode::DigestOnly, "admin", "12345", bSha256});
        const auto pCamera = CreateCameraBehaviour(kBrandSony, DigestParams(server.Address()));

        EXPECT_EQ(pCamera->Move(100, 0, 0), 0);
        EXPECT_EQ(pCamera->Move(0, 0, 0), 0);

        // Waits until the server has seen five connections end before reading them.
        ASSERT_TRUE(server.WaitForEnded(5, kServerWait));
        EXPECT_EQ(Schemes(server), (Lines{"Basic", "Digest nc=00000001", "Digest nc=00000002",
                                          "Digest nc=00000003", "Digest nc=00000004"}));
        const std::vector<CameraConnection> connections = server.Connections();
        // The algorithm named in the server's challenge comes back in the answer.
        EXPECT_NE(connections[1].strBytes.find(bSha256 ? "algorithm=SHA-256" : "algorithm=MD5"),
                  std::string::npos);
        // Nothing but the Authorization line differs from the Basic request.
        EXPECT_EQ(WithoutAuthorization(connections[1].strBytes),
                  WithoutAuthorization(connections[0].strBytes));
        // The refused Basic request and its Digest retry carry the same path, right,24, so it
        // appears twice.
        EXPECT_EQ(PathsFrom(server, 0),
                  (Lines{"/command/ptzf.cgi?move=right,24", "/command/ptzf.cgi?move=right,24",
                         "/command/ptzf.cgi?move=stop,zoom", "/command/ptzf.cgi?move=stop,motor",
                         "/command/ptzf.cgi?move=stop,zoom"}));
    }
}

// The server offers Digest but takes Basic too, so the behaviour never switches. The AXIS move
// sends its pan-tilt and zoom requests as plain Basic, two connections.
TEST(DigestRequests, BasicCameraSeesExactlyTheBasicRequest) {
    CameraTestServer server(PickFreeLoopbackAddress());
    server.SetAuth({CameraAuthMode::Digest}); // takes Basic as well
    const auto pCamera = CreateCameraBehaviour(kBrandAxis, DigestParams(server.Address()));
    EXPECT_EQ(pCamera->Move(0, 0, 0), 0);
    ASSERT_TRUE(server.WaitForEnded(2, kServerWait));
    const std::vector<CameraConnection> connections = server.Connections();
    ASSERT_EQ(connections.size(), 2u);
    EXPECT_EQ(connections[0].strBytes,
              "GET /axis-cgi/com/ptz.cgi?continuouspantiltmove=0,0 HTTP/1.1\r\nHost: " +
                  server.Address() + "\r\nAuthorization: Basic " + kCredentials +
                  "\r\nConnection: Keep-Alive\r\n\r\n");
}

// What each kind of refusal costs: the requests on the wire and the results.
TEST(DigestRequests, RefusalsAreRetriedAtMostOnce) {
    // Two recalls of the same preset give two results, and schemes lists what reaches the server
    // across both.
    const struct {
        const char* pszName;
        CameraAuthSettings auth;
        int nFirst, nSecond; // results of two preset recalls
        Lines schemes;
    } kCases[] = {
        {"nonce good for one use: stale, retried with the new one",
         {CameraAuthMode::DigestOnly, "admin", "12345", false, 1},
         0,
         0,
         {"Basic", "Digest nc=00000001", "Digest nc=00000002", "Digest nc=00000001"}},
        {"wrong password: the Digest answer is refused, and not looped on",
         {CameraAuthMode::DigestOnly, "admin", "other"},
         -1,
         -1,
         {"Basic", "Digest nc=00000001", "Digest nc=00000001"}},
        {"Basic camera, wrong password: no retry",
         {CameraAuthMode::Basic, "admin", "other"},
         -1,
         -1,
         {"Basic", "Basic"}},
        {"challenges after more than 512 bytes of headers",
         {CameraAuthMode::DigestOnly, "admin", "12345", true, 0, 1500},
         0,
         0,
         {"Basic", "Digest nc=00000001", "Digest nc=00000002"}},
    };
    // Trace of the stale case. Recall one sends Basic, is challenged, and goes with nc=1. Recall
    // two sends nc=2, finds the nonce used up, and retries once with the new one at nc=1.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszName);
        CameraTestServer server(PickFreeLoopbackAddress());
        server.SetAuth(c.auth);
        const auto pCamera = CreateCameraBehaviour(kBrandAxis, DigestParams(server.Address()));
        const std::vector<PresetBinding> presets = {{5, 1}};
        auto params = DigestParams(server.Address());
        params.presets = presets;
        // Binds button 1 to preset 5, so GotoPreset(1) sends a request.
        const auto pPresetCamera = CreateCameraBehaviour(kBrandAxis, params);
        EXPECT_EQ(pPresetCamera->GotoPreset(1), c.nFirst);
        EXPECT_EQ(pPresetCamera->GotoPreset(1), c.nSecond);
        // Waits for as many finished connections as the case expects before comparing.
        ASSERT_TRUE(server.WaitForEnded(c.schemes.size(), kServerWait));
        EXPECT_EQ(Schemes(server), c.schemes);
    }
}

// A copy of a behaviour starts from Basic again rather than repeat its source's counts.
TEST(DigestRequests, CopyLearnsTheChallengeOfItsOwn) {
    CameraTestServer server(PickFreeLoopbackAddress());
    server.SetAuth({CameraAuthMode::DigestOnly});
    // JVC, so the first command is preceded by the speed request. That request takes Basic and
    // then Digest nc=1, and the move then goes with nc=2.
    const auto pCamera = CreateCameraBehaviour(kBrandJvc, DigestParams(server.Address()));
    EXPECT_EQ(pCamera->Move(0, 0, 0), 0);
    // The copy gets no challenge from its source. Its move starts again with Basic, then Digest
    // nc=1, and it sends no speed request of its own.
    const auto pCopy = CloneCameraBehaviour(kBrandJvc, *pCamera);
    EXPECT_EQ(pCopy->Move(0, 0, 0), 0);
    ASSERT_TRUE(server.WaitForEnded(5, kServerWait));
    // The original's set-up request (Basic, Digest) and move, then the copy's move (its source
    // had sent the set-up request already).
    EXPECT_EQ(Schemes(server), (Lines{"Basic", "Digest nc=00000001", "Digest nc=00000002", "Basic",
                                      "Digest nc=00000001"}));
}

// The operator learns why the camera does not move, from the log file.
TEST(DigestRequests, WrongPasswordIsWrittenToTheLogWithItsHint) {
    // The file is removed first, so text left by an earlier run cannot match.
    const std::string strLog = ::testing::TempDir() + "digest-requests.log";
    std::remove(strLog.c_str());
#ifdef _WIN32
    // Points the log at this file for the moves below.
    _putenv_s("RODARADOZOVIDA_LOG", strLog.c_str());
#else
    setenv("RODARADOZOVIDA_LOG", strLog.c_str(), 1);
#endif
    CameraTestServer server(PickFreeLoopbackAddress());
    server.SetAuth({CameraAuthMode::DigestOnly, "admin", "other"});
    CameraParams params = DigestParams(server.Address());
    params.nCameraId = 104;
    const auto pCamera = CreateCameraBehaviour(kBrandSony, params);
    // Sony speed is trunc(10 * 0.24) = 2, hence "right,2" in the expected line; the Digest answer
    // is refused, so the move fails.
    EXPECT_EQ(pCamera->Move(10, 0, 0), -1);
    EXPECT_EQ(pCamera->Move(10, 0, 0), -1); // a repeat within 10 s: left out
#ifdef _WIN32
    // Cleared so later tests do not write into this file.
    _putenv_s("RODARADOZOVIDA_LOG", "");
#else
    unsetenv("RODARADOZOVIDA_LOG");
#endif
    std::ifstream file(strLog);
    std::stringstream text;
    text << file.rdbuf();
    // Camera id, address, path, status and the hint for the operator make up the line.
    const std::string strExpected = "camera 104 (" + server.Address() +
                                    ") /command/ptzf.cgi?move=right,2: HTTP 401, the Digest "
                                    "answer was refused; check login and password";
    const std::string strText = text.str();
    EXPECT_NE(strText.find(strExpected), std::string::npos) << strText;
    // The first and last match fall at the same offset only when the line appears once, so the
    // repeat was left out.
    EXPECT_EQ(strText.find(strExpected), strText.rfind(strExpected)) << strText;
}

} // namespace
