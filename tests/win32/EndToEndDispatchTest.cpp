// From a joystick change to the host event and the camera request: Init through COM, the
// stand-in controller, loopback cameras.

#include "EndToEndFixture.h"

#include <chrono>

namespace {

const Lines kAxisRest = {"/axis-cgi/com/ptz.cgi?continuouspantiltmove=0,0",
                         "/axis-cgi/com/ptz.cgi?continuouszoommove=0"};
const Lines kSonyRest = {"/command/ptzf.cgi?move=stop,motor", "/command/ptzf.cgi?move=stop,zoom"};

Lines Repeated(const Lines& lines, int nTimes) {
    Lines result;
    for (int i = 0; i < nTimes; ++i)
        result.insert(result.end(), lines.begin(), lines.end());
    return result;
}

// Two cameras with presets, rec, detect and a script, on a 12-button controller.
class DispatchThroughComTest : public EndToEndTest {
protected:
    void SetUp() override {
        EndToEndTest::SetUp();
        site.strRecButton = "0";
        site.strDetectButton = "1";
        site.cameras = {{11, "AXIS", axis.Address(), "2", {{1, "7"}, {2, "8"}}},
                        {12, "SONY", sony.Address(), "3", {{5, "7"}}}};
        site.scripts = {{1001, "Lights", "9"}};
    }
    void Start() {
        pJoystick = NewJoystick(sink);
        ASSERT_EQ(S_OK, Init(pJoystick.Get(), site.Xml()));
        ASSERT_EQ(sink.Events(), Lines{"OnJoystickInit(11)"});
    }

    CameraTestServer axis{PickFreeLoopbackAddress()};
    CameraTestServer sony{PickFreeLoopbackAddress()};
    SiteDocument site;
    CEventLogSink sink;
    CComPtr<IJoystick> pJoystick;
};

TEST_F(DispatchThroughComTest, StickMovesBecomeTheExactRequestsOfTheCurrentCamera) {
    Start();
    fake.SetAxes(50, -50, 0, 0);
    EXPECT_EQ(WaitForPaths(axis, 2), (Lines{"/axis-cgi/com/ptz.cgi?continuouspantiltmove=50,50",
                                            "/axis-cgi/com/ptz.cgi?continuouszoommove=0"}));
    fake.SetAxes(0, 0, 60, 40); // zoom is the sum of Z and Z rotation
    EXPECT_EQ(WaitForPaths(axis, 4, 2), (Lines{"/axis-cgi/com/ptz.cgi?continuouspantiltmove=0,0",
                                               "/axis-cgi/com/ptz.cgi?continuouszoommove=100"}));
    const std::string strBytes = axis.Connections().at(0).strBytes;
    EXPECT_NE(strBytes.find("\r\nHost: " + axis.Address() + "\r\n"), std::string::npos);
    EXPECT_NE(strBytes.find("\r\nAuthorization: Basic YWRtaW46MTIzNDU=\r\n"), std::string::npos)
        << "admin:12345 from the document";
    EXPECT_EQ(sony.RequestLines().size(), 0u);
}

TEST_F(DispatchThroughComTest, SwitchWhileTheStickIsDeflectedStopsTheOldCameraAndSteersTheNew) {
    Start();
    fake.SetAxes(60, 0, 0, 0);
    WaitForPaths(axis, 2);
    Click(3, sink); // stick still deflected
    EXPECT_EQ(WaitForPaths(axis, 4, 2), kAxisRest);
    EXPECT_EQ(WaitForPaths(sony, 2),
              (Lines{"/command/ptzf.cgi?move=right,14", "/command/ptzf.cgi?move=stop,zoom"}))
        << "once the button is up, the deflected stick steers the new camera";
    EXPECT_EQ(sink.Events(), (Lines{"OnJoystickInit(11)", "OnCameraChange(12)"}));
    EXPECT_EQ(axis.RequestLines().size(), 4u);
}

TEST_F(DispatchThroughComTest, ActionButtonsCarryTheCurrentCamera) {
    Start();
    Click(0, sink);
    Click(1, sink);
    Click(3, sink);
    Click(3, sink); // the current camera's own button reports again
    Click(0, sink);
    Click(1, sink);
    Click(9, sink);
    EXPECT_EQ(sink.Events(),
              (Lines{"OnJoystickInit(11)", "OnRec(11)", "OnDetect(11)", "OnCameraChange(12)",
                     "OnCameraChange(12)", "OnRec(12)", "OnDetect(12)", "OnScript(1001, Lights)"}));
    const std::vector<DWORD> threads = sink.Threads();
    EXPECT_EQ(threads[0], GetCurrentThreadId()) << "OnJoystickInit comes inside Init";
    for (size_t i = 1; i < threads.size(); ++i)
        EXPECT_NE(threads[i], GetCurrentThreadId()) << "button events come from the input thread";
    // Each release reports the centred stick, and so the current camera's rest movement;
    // nothing else reaches a camera.
    EXPECT_EQ(WaitForPaths(axis, 4), Repeated(kAxisRest, 2));
    EXPECT_EQ(WaitForPaths(sony, 10), Repeated(kSonyRest, 5));
}

TEST_F(DispatchThroughComTest, PresetButtonsRecallThePresetsOfTheCurrentCameraOnly) {
    Start();
    // Each release reports the centred stick: the current camera gets its rest movement.
    ClickAndSettle(7, axis, 1);
    ClickAndSettle(8, axis, 1);
    Click(3, sink);
    ASSERT_TRUE(sony.WaitForRequests(2, kServerWait));
    ClickAndSettle(7, sony, 1);
    ClickAndSettle(8, sony, 0);  // no preset of the SONY camera on it
    ClickAndSettle(11, sony, 0); // bound to nothing at all
    EXPECT_EQ(PathsFrom(axis, 0),
              (Lines{"/axis-cgi/com/ptz.cgi?gotoserverpresetno=1", kAxisRest[0], kAxisRest[1],
                     "/axis-cgi/com/ptz.cgi?gotoserverpresetno=2", kAxisRest[0], kAxisRest[1]}));
    EXPECT_EQ(PathsFrom(sony, 0),
              (Lines{kSonyRest[0], kSonyRest[1], "/command/presetposition.cgi?presetcall=5,24",
                     kSonyRest[0], kSonyRest[1], kSonyRest[0], kSonyRest[1], kSonyRest[0],
                     kSonyRest[1]}));
    EXPECT_EQ(sink.Events(), (Lines{"OnJoystickInit(11)", "OnCameraChange(12)"}));
}

TEST_F(DispatchThroughComTest, ScriptSharingACameraButtonRunsWithItsCyrillicNameUnchanged) {
    const std::string strName = "Тревога: закрыть ворота №2";
    site.scripts = {{4294967295u, strName, "2"}}; // on the first camera's button
    Start();
    fake.SetAxes(-100, 0, 0, 0);
    ASSERT_TRUE(axis.WaitForRequests(2, kServerWait));
    Click(2, sink); // the release reports the deflected stick again
    EXPECT_EQ(WaitForPaths(axis, 4, 2), (Lines{"/axis-cgi/com/ptz.cgi?continuouspantiltmove=-100,0",
                                               "/axis-cgi/com/ptz.cgi?continuouszoommove=0"}))
        << "the first camera stays current";
    EXPECT_EQ(sink.Events(),
              (Lines{"OnJoystickInit(11)", "OnScript(4294967295, " + strName + ")"}));
}

TEST_F(DispatchThroughComTest, ReleasedObjectAndLostControllerStopTheMovingCamera) {
    Start();
    fake.SetAxes(0, 0, 100, 0);
    WaitForPaths(axis, 2);
    fake.SetLost(TRUE);
    EXPECT_EQ(WaitForPaths(axis, 4, 2), kAxisRest) << "controller lost";
    fake.SetLost(FALSE);
    fake.SetAxes(0, 80, 0, 0); // back again, moving again
    WaitForPaths(axis, 6);
    pJoystick.Reset();
    EXPECT_EQ(PathsFrom(axis, 6), kAxisRest) << "object released";
    EXPECT_EQ(sink.ForeignRefs(), 0) << "the sink is let go with the object";
}

// A current camera that received none of its movement (here: connects hang) is not moving:
// switching away from it with the stick deflected sends it no rest movement, so the switch
// is not held up by another connect limit.
TEST_F(DispatchThroughComTest, SwitchAwayFromADeadCameraIsNotHeldUpByIt) {
    axis.SetReply(CameraReply::BlackHole);
    Start();
    fake.SetAxes(60, 0, 0, 0);
    Sleep(kRequestTimeoutMs + 300); // its movement waits out the connect limit and fails
    const auto start = std::chrono::steady_clock::now();
    fake.SetButton(3, TRUE);
    ASSERT_TRUE(sink.WaitForCount(2));
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - start)
                  .count(),
              kRequestTimeoutMs);
    fake.SetButton(3, FALSE);
    EXPECT_EQ(sink.Events(), (Lines{"OnJoystickInit(11)", "OnCameraChange(12)"}));
    EXPECT_EQ(WaitForPaths(sony, 2),
              (Lines{"/command/ptzf.cgi?move=right,14", "/command/ptzf.cgi?move=stop,zoom"}));
}

} // namespace
