// What each brand sends on the wire for a movement or a preset recall.
#include "CameraFixture.h"
#include "RunningUnderWine.h"

#include <gtest/gtest.h>

namespace {

using Paths = std::vector<std::string>;

const char kAxisPtz[] = "/axis-cgi/com/ptz.cgi?";
const char kSonyMove[] = "/command/ptzf.cgi?move=";
const char kPanasonic[] = "/nphControlCamera?Direction=";
const char kIpro[] = "/cgi-bin/directctrl?";
const char kJvc[] = "/api/param?camera.motion.";

std::string Cat(const char* pszPrefix, const char* pszRest) {
    return std::string(pszPrefix) + pszRest;
}

// What a JVC camera gets once, just before its first command.
const std::string kJvcSpeed = Cat(kJvc, "pan.speed=100&camera.motion.tilt.speed=100");

// Move against a camera that answers 200 and closes: every request arrives, in order.
TEST(BehaviourRequests, MoveSendsTheBrandsPaths) {
    const struct {
        CameraBrand brand;
        int nPan, nTilt, nZoom;
        int nResult;
        Paths paths;
    } kCases[] = {
        // AXIS: speeds as they come, tilt negated (stick forward = camera up).
        {kBrandAxis,
         50,
         -50,
         0,
         0,
         {Cat(kAxisPtz, "continuouspantiltmove=50,50"), Cat(kAxisPtz, "continuouszoommove=0")}},
        {kBrandAxis,
         0,
         0,
         0,
         0,
         {Cat(kAxisPtz, "continuouspantiltmove=0,0"), Cat(kAxisPtz, "continuouszoommove=0")}},
        {kBrandAxis,
         -100,
         100,
         -200,
         0,
         {Cat(kAxisPtz, "continuouspantiltmove=-100,-100"),
          Cat(kAxisPtz, "continuouszoommove=-200")}},
        // SONY: direction of (pan, -tilt), speed trunc(|v| * 0.24), zoom at speed 10.
        {kBrandSony,
         100,
         100,
         0,
         0,
         {Cat(kSonyMove, "down-right,33"), Cat(kSonyMove, "stop,zoom")}},
        {kBrandSony, 0, -50, 0, 0, {Cat(kSonyMove, "up,12"), Cat(kSonyMove, "stop,zoom")}},
        {kBrandSony, 0, 0, 0, 0, {Cat(kSonyMove, "stop,motor"), Cat(kSonyMove, "stop,zoom")}},
        {kBrandSony, 100, 0, 0, 0, {Cat(kSonyMove, "right,24"), Cat(kSonyMove, "stop,zoom")}},
        {kBrandSony, 1, 0, 200, 0, {Cat(kSonyMove, "right,0"), Cat(kSonyMove, "tele,10")}},
        {kBrandSony, 1, -1, 1, 0, {Cat(kSonyMove, "up-right,0"), Cat(kSonyMove, "tele,10")}},
        {kBrandSony, 0, 100, -1, 0, {Cat(kSonyMove, "down,24"), Cat(kSonyMove, "wide,10")}},
        {kBrandSony, -100, 0, -200, 0, {Cat(kSonyMove, "left,24"), Cat(kSonyMove, "wide,10")}},
        {kBrandSony, -30, 40, 0, 0, {Cat(kSonyMove, "down-left,12"), Cat(kSonyMove, "stop,zoom")}},
        {kBrandSony, -30, -40, 0, 0, {Cat(kSonyMove, "up-left,12"), Cat(kSonyMove, "stop,zoom")}},
        // PANASONIC: one step per non-zero axis, only the sign counts; nothing at rest.
        {kBrandPanasonic, 0, 0, 0, 0, {}},
        {kBrandPanasonic, 30, -20, 0, 0, {Cat(kPanasonic, "PanRight"), Cat(kPanasonic, "TiltUp")}},
        {kBrandPanasonic,
         -1,
         1,
         -5,
         0,
         {Cat(kPanasonic, "PanLeft"), Cat(kPanasonic, "TiltDown"), Cat(kPanasonic, "ZoomWide")}},
        {kBrandPanasonic, 0, 0, 200, 0, {Cat(kPanasonic, "ZoomTele")}},
        // PANASONIC I-PRO: pan and -tilt times 0.16, zoom times 0.04, truncated toward zero.
        {kBrandPanasonicIPro,
         -100,
         100,
         200,
         0,
         {Cat(kIpro, "pan=-16&tilt=-16"), Cat(kIpro, "zoom=8")}},
        {kBrandPanasonicIPro, 5, 0, 20, 0, {Cat(kIpro, "pan=0&tilt=0"), Cat(kIpro, "zoom=0")}},
        {kBrandPanasonicIPro,
         100,
         -100,
         -200,
         0,
         {Cat(kIpro, "pan=16&tilt=16"), Cat(kIpro, "zoom=-8")}},
        {kBrandPanasonicIPro, -7, 7, -49, 0, {Cat(kIpro, "pan=-1&tilt=-1"), Cat(kIpro, "zoom=-1")}},
        // JVC: one request, signs always written, tilt as the stick reports it; a new camera
        // gets its speed request first.
        {kBrandJvc,
         0,
         0,
         0,
         0,
         {kJvcSpeed, Cat(kJvc, "pan=+0&camera.motion.tilt=+0&camera.motion.zoom=+0")}},
        {kBrandJvc,
         -100,
         100,
         0,
         0,
         {kJvcSpeed, Cat(kJvc, "pan=-100&camera.motion.tilt=+100&camera.motion.zoom=+0")}},
        {kBrandJvc,
         50,
         -50,
         -200,
         0,
         {kJvcSpeed, Cat(kJvc, "pan=+50&camera.motion.tilt=-50&camera.motion.zoom=-200")}},
        // Unknown brand: nothing, and a failure.
        {kBrandDefault, 100, 100, 100, -1, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "brand " << c.brand << " move " << c.nPan << ","
                                          << c.nTilt << "," << c.nZoom);
        CameraTestServer server(PickFreeLoopbackAddress());
        const auto pCamera = CreateCameraBehaviour(c.brand, MakeParams(server.Address()));

        EXPECT_EQ(pCamera->Move(c.nPan, c.nTilt, c.nZoom), c.nResult);
        EXPECT_EQ(PathsFrom(server, 0), c.paths);
    }
}

// The whole request, byte for byte, and that the first binding of a button wins.
TEST(BehaviourRequests, GotoPresetSendsTheWholeRequest) {
    const struct {
        CameraBrand brand;
        const char* pszPath;
        const char* pszConnection;
    } kCases[] = {
        {kBrandAxis, "/axis-cgi/com/ptz.cgi?gotoserverpresetno=7", "Keep-Alive"},
        {kBrandSony, "/command/presetposition.cgi?presetcall=7,24", "Close"},
        {kBrandPanasonic, "/nphControlCamera?Direction=Preset&PresetOperation=Move&Data=7",
         "Close"},
        {kBrandPanasonicIPro, "/cgi-bin/camctrl?preset=7", "Close"},
        {kBrandJvc, "/api/param?camera.position(7).status=goto", "close"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszPath);
        CameraTestServer server(PickFreeLoopbackAddress());
        const auto pCamera =
            CreateCameraBehaviour(c.brand, MakeParams(server.Address(), {{7, 3}, {9, 3}, {12, 4}}));
        const std::size_t nRequests = c.brand == kBrandJvc ? 2 : 1; // JVC: speed first

        EXPECT_EQ(pCamera->GotoPreset(3), 0);

        ASSERT_TRUE(server.WaitForEnded(nRequests, kServerWait));
        const std::vector<CameraConnection> connections = server.Connections();
        ASSERT_EQ(connections.size(), nRequests);
        EXPECT_EQ(connections.back().strBytes, std::string("GET ") + c.pszPath +
                                                   " HTTP/1.1\r\n"
                                                   "Host: " +
                                                   server.Address() +
                                                   "\r\n"
                                                   "Authorization: Basic YWRtaW46MTIzNDU=\r\n"
                                                   "Connection: " +
                                                   c.pszConnection + "\r\n\r\n");
    }
}

TEST(BehaviourRequests, GotoPresetOfAnUnboundButtonSendsNothing) {
    for (CameraBrand brand :
         {kBrandAxis, kBrandSony, kBrandPanasonic, kBrandPanasonicIPro, kBrandJvc, kBrandDefault}) {
        SCOPED_TRACE(brand);
        CameraTestServer server(PickFreeLoopbackAddress());
        const auto pCamera = CreateCameraBehaviour(brand, MakeParams(server.Address(), {{7, 3}}));
        const std::size_t nBefore = server.Connections().size();
        EXPECT_EQ(pCamera->GotoPreset(4), -1);
        EXPECT_EQ(pCamera->GotoPreset(-1), -1);
        EXPECT_EQ(server.Connections().size(), nBefore);
    }
}

TEST(BehaviourRequests, DefaultBehaviourNeverSends) {
    CameraTestServer server(PickFreeLoopbackAddress());
    const auto pCamera =
        CreateCameraBehaviour(kBrandDefault, MakeParams(server.Address(), {{7, 3}}));
    EXPECT_EQ(pCamera->GotoPreset(3), -1);
    EXPECT_EQ(pCamera->Move(0, 0, 0), -1);
    EXPECT_TRUE(server.Connections().empty());
}

TEST(BehaviourRequests, FindPresetTakesTheFirstBindingOfTheButton) {
    CameraTestServer server(PickFreeLoopbackAddress(), CameraReply::Refuse);
    const auto pCamera =
        CreateCameraBehaviour(kBrandAxis, MakeParams(server.Address(), {{5, 1}, {8, 2}, {6, 1}}));
    EXPECT_EQ(pCamera->FindPreset(1), 5);
    EXPECT_EQ(pCamera->FindPreset(2), 8);
    EXPECT_EQ(pCamera->FindPreset(0), -1);
}

// A failed request ends the movement: the camera must not get half of a command later.
TEST(BehaviourRequests, MoveStopsAtTheFirstFailedRequest) {
    if (RunningUnderWine())
        GTEST_SKIP() << "Wine reports a reset as an orderly close, so no request fails here";
    const struct {
        CameraBrand brand;
        int nPan, nTilt, nZoom;
    } kCases[] = {
        {kBrandAxis, 10, 10, 10},          {kBrandSony, 10, 10, 10}, {kBrandPanasonic, 10, 10, 10},
        {kBrandPanasonicIPro, 10, 10, 10}, {kBrandJvc, 10, 10, 10},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.brand);
        CameraTestServer server(PickFreeLoopbackAddress(), CameraReply::Reset);
        const auto pCamera = CreateCameraBehaviour(c.brand, MakeParams(server.Address()));

        EXPECT_EQ(pCamera->Move(c.nPan, c.nTilt, c.nZoom), -1);
        // For JVC this is its speed request: unanswered, the command is not sent either.
        EXPECT_EQ(server.Connections().size(), 1u);
    }
}

TEST(BehaviourRequests, UnreachableCameraFailsEveryRequest) {
    CameraTestServer server(PickFreeLoopbackAddress(), CameraReply::Refuse);
    for (CameraBrand brand :
         {kBrandAxis, kBrandSony, kBrandPanasonic, kBrandPanasonicIPro, kBrandJvc}) {
        SCOPED_TRACE(brand);
        const auto pCamera = CreateCameraBehaviour(brand, MakeParams(server.Address(), {{1, 0}}));
        EXPECT_EQ(pCamera->Move(1, 1, 1), -1);
        EXPECT_EQ(pCamera->GotoPreset(0), -1);
    }
}

// Every wait of a request is bounded, for AXIS too, which asks the camera to keep the
// connection alive and had no receive limit.
TEST(BehaviourRequests, AxisWaitsAreBounded) {
    using Clock = std::chrono::steady_clock;
    const auto TimedMove = [](const std::string& strAddress, int* pnResult) {
        const auto pCamera = CreateCameraBehaviour(kBrandAxis, MakeParams(strAddress));
        const Clock::time_point start = Clock::now();
        *pnResult = pCamera->Move(20, 0, 0);
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    };
    int nResult = 0;
    {
        // A camera honouring keep-alive: its complete reply ends each wait at once.
        CameraTestServer server(PickFreeLoopbackAddress(), CameraReply::KeepOpen);
        EXPECT_LT(TimedMove(server.Address(), &nResult), kRequestTimeoutMs);
        EXPECT_EQ(nResult, 0);
        EXPECT_EQ(server.Connections().size(), 2u);
    }
    {
        // A camera that never answers: the first request waits out the limit and fails, so
        // the zoom request is not sent.
        CameraTestServer server(PickFreeLoopbackAddress(), CameraReply::Silent);
        const auto nElapsed = TimedMove(server.Address(), &nResult);
        EXPECT_GE(nElapsed, kRequestTimeoutMs - 100);
        EXPECT_LT(nElapsed, kRequestTimeoutMs + 3000);
        EXPECT_EQ(nResult, -1);
        EXPECT_EQ(server.Connections().size(), 1u);
    }
    {
        // A camera that never completes the handshake: the connect gives up at the limit.
        CameraTestServer server(PickFreeLoopbackAddress(), CameraReply::BlackHole);
        const auto nElapsed = TimedMove(server.Address(), &nResult);
        EXPECT_GE(nElapsed, kRequestTimeoutMs - 100);
        EXPECT_LT(nElapsed, kRequestTimeoutMs + 3000);
        EXPECT_EQ(nResult, -1);
    }
}

TEST(BehaviourRequests, AddressTextWithConversionsFailsCleanly) {
    for (CameraBrand brand : {kBrandAxis, kBrandJvc}) {
        const auto pCamera = CreateCameraBehaviour(brand, MakeParams("%s%n%d%s", {{1, 0}}));
        EXPECT_EQ(pCamera->Move(1, 1, 1), -1);
        EXPECT_EQ(pCamera->GotoPreset(0), -1);
    }
}

// The address goes into the Host line: text after it (a line break and a header of the
// document's choosing, a space, a tab, DEL) would change the request, so nothing is sent,
// not even the JVC speed request owed before the first command.
TEST(BehaviourRequests, AddressWithSpaceOrControlSendsNothing) {
    for (const char* pszTail : {"\r\nX-Extra: 1", " x", "\t", "\x7F", "\n"}) {
        for (CameraBrand brand :
             {kBrandAxis, kBrandSony, kBrandPanasonic, kBrandPanasonicIPro, kBrandJvc}) {
            SCOPED_TRACE(std::to_string(brand) + " " + pszTail);
            CameraTestServer server(PickFreeLoopbackAddress());
            const auto pCamera =
                CreateCameraBehaviour(brand, MakeParams(server.Address() + pszTail, {{1, 0}}));
            EXPECT_EQ(pCamera->Move(1, 1, 1), -1);
            EXPECT_EQ(pCamera->GotoPreset(0), -1);
            EXPECT_TRUE(server.Connections().empty());
        }
    }
}

} // namespace
