// The dispatch as the input thread's handler of a (virtual) joystick device: the rest
// movement reaches a camera that was moving when the controller is lost, and when control
// ends the way the component object ends it (Stop, then stop the camera).

#include "component/JoystickDispatch.h"
#include "component/tests/RecordingHostEvents.h"
#include "component/tests/SiteDocument.h"
#include "input/JoystickDevice.h"
#include "input/virtual/VirtualJoystick.h"
#include "params/ParamDocument.h"

#include "camera/tests/CameraFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using Paths = std::vector<std::string>;

const Paths kAxisMove = {"/axis-cgi/com/ptz.cgi?continuouspantiltmove=100,0",
                         "/axis-cgi/com/ptz.cgi?continuouszoommove=0"};
const Paths kAxisRest = {"/axis-cgi/com/ptz.cgi?continuouspantiltmove=0,0",
                         "/axis-cgi/com/ptz.cgi?continuouszoommove=0"};

class DispatchOnDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetJoystickBackendFactory(joystick.Factory());
        SiteDocument site;
        site.cameras = {{21, "AXIS", camera.Address(), "2", {}}};
        CParamDocument document;
        document.LoadUtf8(site.Xml());
        pDevice = GetJoystickDevice(1);
        ASSERT_NE(pDevice, nullptr);
        dispatch.Load(document, static_cast<int>(pDevice->ButtonCount()));
        pDevice->Start(&dispatch);
        joystick.SetAxes(100, 0, 0);
        ASSERT_TRUE(camera.WaitForRequests(2, kServerWait));
    }
    void TearDown() override {
        if (pDevice) {
            pDevice->Stop(&dispatch);
            pDevice->Release();
        }
        SetJoystickBackendFactory({});
    }

    CVirtualJoystick joystick;
    CameraTestServer camera{PickFreeLoopbackAddress()};
    CRecordingHostEvents events;
    CJoystickDispatch dispatch{events};
    CJoystickDevice* pDevice = nullptr;
};

TEST_F(DispatchOnDeviceTest, LostControllerStopsTheMovingCamera) {
    joystick.SetLost(true);
    ASSERT_TRUE(camera.WaitForRequests(4, kServerWait));
    Paths expected = kAxisMove;
    expected.insert(expected.end(), kAxisRest.begin(), kAxisRest.end());
    EXPECT_EQ(PathsFrom(camera, 0), expected);
}

TEST_F(DispatchOnDeviceTest, EndOfControlStopsTheMovingCameraAfterTheThreadLetGo) {
    pDevice->Stop(&dispatch);
    dispatch.StopMovingCamera();
    joystick.SetAxes(-100, 0, 0); // no longer delivered
    Paths expected = kAxisMove;
    expected.insert(expected.end(), kAxisRest.begin(), kAxisRest.end());
    ASSERT_TRUE(camera.WaitForRequests(4, kServerWait));
    EXPECT_FALSE(camera.WaitForRequests(5, std::chrono::milliseconds(200)));
    EXPECT_EQ(PathsFrom(camera, 0), expected);
}

TEST_F(DispatchOnDeviceTest, HostThreadReadsTheLoadedStateWhileTheInputThreadSwitchesCameras) {
    // Init reports the camera it started with from the host's thread while the input thread
    // may already be making cameras current; ThreadSanitizer watches the two.
    std::atomic<bool> bDone{false};
    std::atomic<int> nInitReports{0};
    std::thread host([&] {
        while (!bDone) {
            EXPECT_TRUE(dispatch.IsLoaded());
            dispatch.ReportInit();
            ++nInitReports;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    size_t nSwitches = 0;
    for (int i = 0; i < 10; ++i) {
        joystick.SetButton(2, true); // the camera's own button: made current again
        const auto switches = [&] {
            size_t n = 0;
            for (const std::string& strEvent : events.Events())
                n += strEvent == "OnCameraChange(21)";
            return n;
        };
        for (int j = 0; j < 1000 && switches() == nSwitches; ++j)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(switches(), nSwitches + 1);
        ++nSwitches;
        joystick.SetButton(2, false);
    }
    bDone = true;
    host.join();
    EXPECT_GT(nInitReports.load(), 0);
    for (const std::string& strEvent : events.Events())
        EXPECT_TRUE(strEvent == "OnCameraChange(21)" || strEvent == "OnJoystickInit(21)")
            << strEvent;
}

} // namespace
