// The dispatch of buttons and axes against real loopback cameras: which events fire with
// which camera, which requests reach which camera, and the rest movement that stops a
// camera when it stops being steered.

#include "component/JoystickDispatch.h"
#include "component/tests/RecordingHostEvents.h"
#include "component/tests/SiteDocument.h"
#include "params/ParamDocument.h"

#include "camera/tests/CameraFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>

namespace {

using Paths = std::vector<std::string>;

// Buttons of the fixture's site.
enum : int {
    // These numbers match the button texts in the fixture's site. 2 to 6 select the cameras, 7 and
    // 8 are preset buttons and 9 is the script. 11 lies inside the 12-button table that Load
    // builds, but nothing binds it.
    kRec = 0,
    kDetect = 1,
    kAxisButton = 2,
    kSonyButton = 3,
    kPanasonicButton = 4,
    kIproButton = 5,
    kJvcButton = 6,
    kPresetA = 7,
    kPresetB = 8,
    kScriptButton = 9,
    kUnbound = 11,
};

class DispatchTest : public ::testing::Test {
protected:
    // Each brand gets its own loopback server, created before the site records, because those
    // records need each server's address.
    DispatchTest() {
        // These names must match the brands used in site.cameras, since Ip and Server look servers
        // up with at() and throw for any other name.
        for (const char* pszBrand : {"AXIS", "SONY", "PANASONIC", "PANASONIC I-PRO", "JVC"})
            servers.emplace(pszBrand,
                            std::make_unique<CameraTestServer>(PickFreeLoopbackAddress()));
        site.strRecButton = std::to_string(kRec);
        site.strDetectButton = std::to_string(kDetect);
        // Camera 11 is listed first, and the tests expect it to be current right after Load.
        site.cameras = {
            {11, "AXIS", Ip("AXIS"), "2", {{1, "7"}, {2, "8"}}},
            {12, "SONY", Ip("SONY"), "3", {{5, "7"}}},
            {13, "PANASONIC", Ip("PANASONIC"), "4", {}},
            {14, "PANASONIC I-PRO", Ip("PANASONIC I-PRO"), "5", {}},
            {15, "JVC", Ip("JVC"), "6", {}},
        };
        // Script 1002 has an empty button text, so it is unbound. The first script's UTF-8 name
        // must reach OnScript byte for byte.
        site.scripts = {{1001, "Свет во дворе", "9"}, {1002, "unbound", ""}};
    }

    std::string Ip(const char* pszBrand) { return servers.at(pszBrand)->Address(); }
    CameraTestServer& Server(const std::string& strBrand) { return *servers.at(strBrand); }

    // Builds the document from site as it is now, so a test that edits site must do so before
    // calling Load. MarkSent then excludes anything sent before the test's own calls.
    void Load() {
        CParamDocument document;
        document.LoadUtf8(site.Xml());
        dispatch.Load(document, 12);
        MarkSent();
    }
    // From here on, Sent() reports only newer requests.
    void MarkSent() {
        // Stores each server's current count of request lines. For example, a mark of 3 makes Sent
        // start at that server's fourth request.
        for (auto& [strBrand, pServer] : servers)
            marks[strBrand] = pServer->RequestLines().size();
    }
    // For a brand that was never marked, marks[] inserts 0, so every request that server received
    // counts.
    Paths Sent(const std::string& strBrand) { return PathsFrom(Server(strBrand), marks[strBrand]); }
    size_t SentCount() {
        size_t n = 0;
        for (auto& [strBrand, pServer] : servers)
            n += Sent(strBrand).size();
        return n;
    }

    std::map<std::string, std::unique_ptr<CameraTestServer>> servers;
    std::map<std::string, size_t> marks;
    SiteDocument site;
    CRecordingHostEvents events;
    // Declared last, so it is destroyed first, while the events it reports to and the servers are
    // still alive.
    CJoystickDispatch dispatch{events};
};

TEST_F(DispatchTest, BoundButtonsFireTheirEventsWithTheCurrentCameraAndSendNothing) {
    Load();
    EXPECT_EQ(dispatch.CurrentCameraId(), 11);
    // Pressing the SONY button a second time, with 12 already current, still fires
    // OnCameraChange(12). Nothing is sent because no camera ever moved.
    for (int nButton : {kRec, kDetect, kSonyButton, kRec, kDetect, kSonyButton, kScriptButton})
        EXPECT_EQ(dispatch.ProcessButton(nButton), 0) << "button " << nButton;
    EXPECT_EQ(events.Events(),
              (Paths{"OnRec(11)", "OnDetect(11)", "OnCameraChange(12)", "OnRec(12)", "OnDetect(12)",
                     "OnCameraChange(12)", "OnScript(1001, Свет во дворе)"}));
    EXPECT_EQ(SentCount(), 0u);
}

TEST_F(DispatchTest, PresetButtonsAndAxesActOnTheCurrentCameraOnly) {
    Load();
    EXPECT_EQ(dispatch.ProcessButton(kPresetA), 0);
    EXPECT_EQ(dispatch.ProcessButton(kPresetB), 0);
    // In the expected paths the tilt of -50 arrives at AXIS as 50, and a zero zoom still sends its
    // own continuouszoommove=0.
    EXPECT_EQ(dispatch.ProcessAxes(50, -50, 0), 0);
    EXPECT_EQ(dispatch.ProcessButton(kUnbound), -1);
    EXPECT_EQ(Sent("AXIS"), (Paths{"/axis-cgi/com/ptz.cgi?gotoserverpresetno=1",
                                   "/axis-cgi/com/ptz.cgi?gotoserverpresetno=2",
                                   "/axis-cgi/com/ptz.cgi?continuouspantiltmove=50,50",
                                   "/axis-cgi/com/ptz.cgi?continuouszoommove=0"}));

    // AXIS is still moving from the axes above, so this switch sends it the rest movement.
    // MarkSent comes after the switch so that those requests are left out of Sent("AXIS").
    dispatch.ProcessButton(kSonyButton);
    MarkSent();
    EXPECT_EQ(dispatch.ProcessButton(kPresetA), 0);
    // Button 8 is bound only to AXIS's preset 2, so with SONY current it returns -1.
    EXPECT_EQ(dispatch.ProcessButton(kPresetB), -1) << "the SONY camera has no preset on it";
    // For SONY, a tilt of -50 becomes move=up,12, and the zero zoom becomes a separate stop,zoom.
    EXPECT_EQ(dispatch.ProcessAxes(0, -50, 0), 0);
    EXPECT_EQ(Sent("SONY"),
              (Paths{"/command/presetposition.cgi?presetcall=5,24", "/command/ptzf.cgi?move=up,12",
                     "/command/ptzf.cgi?move=stop,zoom"}));
    EXPECT_EQ(Sent("AXIS"), Paths{});
    EXPECT_EQ(events.Events(), Paths{"OnCameraChange(12)"}) << "presets fire nothing";
}

TEST_F(DispatchTest, NothingHappensBeforeATableIsLoaded) {
    EXPECT_FALSE(dispatch.IsLoaded());
    EXPECT_EQ(dispatch.ProcessButton(kRec), -1);
    EXPECT_EQ(dispatch.ProcessAxes(10, 10, 0), -1);
    dispatch.OnControllerLost();
    dispatch.StopMovingCamera();

    // With no cameras, Load must throw. The dispatch must then stay unloaded and fire nothing.
    site.cameras.clear(); // a document that leaves no camera to start with
    CParamDocument document;
    document.LoadUtf8(site.Xml());
    EXPECT_ANY_THROW(dispatch.Load(document, 12));
    EXPECT_FALSE(dispatch.IsLoaded());
    EXPECT_EQ(events.Events(), Paths{});
}

// A camera that moves when another becomes current is sent its brand's rest movement.
struct SwitchCase {
    const char* pszBrand;
    int nButton;
    Paths rest;
};

TEST_F(DispatchTest, MovingCameraGetsItsRestMovementWhenAnotherBecomesCurrent) {
    const SwitchCase cases[] = {
        {"AXIS",
         kAxisButton,
         {"/axis-cgi/com/ptz.cgi?continuouspantiltmove=0,0",
          "/axis-cgi/com/ptz.cgi?continuouszoommove=0"}},
        {"SONY",
         kSonyButton,
         {"/command/ptzf.cgi?move=stop,motor", "/command/ptzf.cgi?move=stop,zoom"}},
        {"PANASONIC", kPanasonicButton, {}}, // single steps: nothing to stop
        {"PANASONIC I-PRO",
         kIproButton,
         {"/cgi-bin/directctrl?pan=0&tilt=0", "/cgi-bin/directctrl?zoom=0"}},
        {"JVC",
         kJvcButton,
         {"/api/param?camera.motion.pan=+0&camera.motion.tilt=+0&camera.motion.zoom=+0"}},
    };
    Load();
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.pszBrand);
        // Uses a switch-away button other than the brand's own: SONY for the AXIS case and AXIS
        // for every other brand.
        const int nOther = c.nButton == kAxisButton ? kSonyButton : kAxisButton;
        // Selects the brand and moves it, then marks, so Sent counts only what the switch away
        // sends.
        dispatch.ProcessButton(c.nButton);
        dispatch.ProcessAxes(100, 0, 0);
        MarkSent();
        EXPECT_EQ(dispatch.ProcessButton(nOther), 0);
        EXPECT_EQ(Sent(c.pszBrand), c.rest);
        // Stopped once: leaving it again (it has not moved since) sends nothing more.
        dispatch.ProcessButton(c.nButton);
        dispatch.ProcessButton(nOther);
        EXPECT_EQ(Sent(c.pszBrand), c.rest);
    }
}

TEST_F(DispatchTest, CameraAtRestOrStayingCurrentIsNotStopped) {
    Load();
    // A zoom alone puts AXIS into motion, and the zero report that follows brings it back to rest.
    // The switch to SONY therefore sends AXIS nothing.
    dispatch.ProcessAxes(0, 0, 80); // zoom alone is a movement too
    dispatch.ProcessAxes(0, 0, 0);  // back at rest
    MarkSent();
    dispatch.ProcessButton(kSonyButton);
    EXPECT_EQ(Sent("AXIS"), Paths{});

    // This move goes to SONY, which is current since the switch above.
    dispatch.ProcessAxes(30, 0, 0);
    MarkSent();
    dispatch.ProcessButton(kSonyButton); // its own button: it stays current and keeps moving
    dispatch.ProcessButton(kRec);
    EXPECT_EQ(SentCount(), 0u);
    // The first OnCameraChange(12) comes from the first switch and the second from pressing SONY's
    // own button.
    EXPECT_EQ(events.Events(), (Paths{"OnCameraChange(12)", "OnCameraChange(12)", "OnRec(12)"}));
}

TEST_F(DispatchTest, CurrentCameraIsStoppedOnceWhenControlEndsOrTheControllerIsLost) {
    using End = void (CJoystickDispatch::*)();
    const std::pair<const char*, End> ends[] = {
        {"control ended", &CJoystickDispatch::StopMovingCamera},
        {"controller lost", &CJoystickDispatch::OnControllerLost},
        {"input taken over by the button capture", &CJoystickDispatch::OnInputSuspended},
    };
    const Paths rest = {"/command/ptzf.cgi?move=stop,motor", "/command/ptzf.cgi?move=stop,zoom"};
    Load();
    // SONY is made current once before the loop; each pass moves it again.
    dispatch.ProcessButton(kSonyButton);
    for (const auto& [pszEnd, end] : ends) {
        SCOPED_TRACE(pszEnd);
        dispatch.ProcessAxes(-40, 60, 0);
        MarkSent();
        (dispatch.*end)();
        (dispatch.*end)();
        EXPECT_EQ(Sent("SONY"), rest);

        MarkSent();
        // The stick's zero report sends SONY its rest movement by itself and puts it at rest, so
        // the end that follows adds nothing.
        dispatch.ProcessAxes(0, 0, 0);
        (dispatch.*end)();
        EXPECT_EQ(Sent("SONY"), rest) << "only the rest movement the stick itself sent";
    }
}

// A camera that received none of its last movement's requests is not moving: switching away
// from it sends it nothing and reaches OnCameraChange without waiting out a request limit.
TEST_F(DispatchTest, CurrentCameraThatGotNoneOfItsMovementIsSentNoRestMovement) {
    const struct {
        const char* pszWhat;
        CameraReply reply;
    } cases[] = {
        {"black hole: connects hang", CameraReply::BlackHole},
        {"silent: never answers", CameraReply::Silent},
        {"reset: drops every request", CameraReply::Reset},
        {"refuse: not listening", CameraReply::Refuse},
    };
    Load();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // Selecting AXIS again sends nothing to SONY, because SONY never moved in this test.
        dispatch.ProcessButton(kAxisButton);
        // The failure reply is set before the move, so none of the movement's requests reach AXIS
        // and ProcessAxes returns -1.
        Server("AXIS").SetReply(c.reply);
        EXPECT_EQ(dispatch.ProcessAxes(60, 0, 0), -1);
        MarkSent();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(dispatch.ProcessButton(kSonyButton), 0);
        // The switch must finish within kRequestTimeoutMs, which it can only do if no request goes
        // out to the unreachable camera.
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count(),
                  kRequestTimeoutMs);
        EXPECT_EQ(events.Events().back(), "OnCameraChange(12)");
        // Restores normal replies for the next case before checking that nothing new was recorded
        // for AXIS.
        Server("AXIS").SetReply(CameraReply::Ok);
        EXPECT_EQ(Sent("AXIS"), Paths{});
    }
}

// What counts is the last movement: a camera that took it and died since is still told to stop.
TEST_F(DispatchTest, CameraThatTookItsMovementAndDiedSinceIsStillToldToStop) {
    Load();
    // The move succeeds, so AXIS counts as moving even though it fails from here on.
    EXPECT_EQ(dispatch.ProcessAxes(60, 0, 0), 0);
    Server("AXIS").SetReply(CameraReply::Reset);
    MarkSent();
    dispatch.ProcessButton(kSonyButton);
    // Waits for the first request after the mark to finish under Reset. Only the pan-tilt rest
    // request is expected to be recorded.
    ASSERT_TRUE(Server("AXIS").WaitForEnded(marks["AXIS"] + 1, kServerWait));
    EXPECT_EQ(Sent("AXIS"), Paths{"/axis-cgi/com/ptz.cgi?continuouspantiltmove=0,0"});
}

} // namespace
