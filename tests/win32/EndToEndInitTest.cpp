// Init through COM: what makes it fail, what it reports, what it does once it runs, and
// the object's end while input is being handled.

#include "EndToEndFixture.h"
#include "ProcessFootprint.h"

#include <chrono>
#include <memory>
#include <vector>

namespace {

class InitThroughComTest : public EndToEndTest {
protected:
    void SetUp() override {
        EndToEndTest::SetUp();
        site.strRecButton = "0";
        site.cameras = {{11, "AXIS", axis.Address(), "2", {}}};
    }
    // No event arrives and the camera hears nothing, even when the stick moves.
    void ExpectNothingDelivered(const CEventLogSink& sink) {
        fake.SetAxes(100, 0, 0, 0);
        EXPECT_FALSE(axis.WaitForRequests(1, std::chrono::milliseconds(300)));
        EXPECT_EQ(sink.Events(), Lines{});
    }

    CameraTestServer axis{PickFreeLoopbackAddress()};
    SiteDocument site;
};

TEST_F(InitThroughComTest, WithoutAControllerFailsAndFiresNothingUntilOneIsAttached) {
    fake.SetControllers(0);
    CEventLogSink sink;
    CComPtr<IJoystick> pJoystick = NewJoystick(sink);
    EXPECT_EQ(E_FAIL, Init(pJoystick.Get(), site.Xml()));
    ExpectNothingDelivered(sink);

    fake.SetControllers(1);
    EXPECT_EQ(S_OK, Init(pJoystick.Get(), site.Xml())) << "a later Init tries again";
    EXPECT_EQ(sink.Events(), Lines{"OnJoystickInit(11)"});
}

TEST_F(InitThroughComTest, DocumentsThatDoNotLoadFailWithNothingStarted) {
    SiteDocument noIp = site;
    noIp.cameras[0].strIp.clear();
    SiteDocument noCameraButton = site;
    noCameraButton.cameras[0].strButton.clear();
    std::string strNoRec = site.Xml();
    strNoRec.erase(strNoRec.find("<rec "), strNoRec.find("</rec>") + 6 - strNoRec.find("<rec "));
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not well-formed", "<joystick><rec>"},
        {"not a parameter document", "<html/>"},
        {"rec element missing", strNoRec},
        {"camera without its ip", noIp.Xml()},
        {"no camera with a button", noCameraButton.Xml()},
    };
    for (const auto& [pszCase, strText] : cases) {
        SCOPED_TRACE(pszCase);
        CEventLogSink sink;
        CComPtr<IJoystick> pJoystick = NewJoystick(sink);
        EXPECT_EQ(E_FAIL, Init(pJoystick.Get(), strText));
        ExpectNothingDelivered(sink);
        fake.SetAxes(0, 0, 0, 0);
    }
    CEventLogSink sink;
    CComPtr<IJoystick> pJoystick = NewJoystick(sink);
    EXPECT_EQ(E_FAIL, pJoystick->Init(reinterpret_cast<UINT_PTR>(m_hWnd), nullptr)) << "null";
    EXPECT_EQ(S_OK, Init(pJoystick.Get(), site.Xml())) << "a good document after a bad one";
    EXPECT_EQ(sink.Events(), Lines{"OnJoystickInit(11)"});
}

TEST_F(InitThroughComTest, StartsWithTheFirstCameraTheControllerHasAndIgnoresButtonsItLacks) {
    fake.SetButtonCount(12);
    site.strRecButton = "20";
    site.cameras = {{5, "AXIS", axis.Address(), "20", {}}, // the controller has no button 20
                    {6, "AXIS", axis.Address(), "4", {}},
                    {7, "AXIS", axis.Address(), "4", {}}}; // same button: the later one wins
    site.scripts = {{1, "beyond", "12"}};
    CEventLogSink sink;
    CComPtr<IJoystick> pJoystick = NewJoystick(sink);
    ASSERT_EQ(S_OK, Init(pJoystick.Get(), site.Xml()));
    EXPECT_EQ(sink.Events(), Lines{"OnJoystickInit(7)"}) << "once, before Init returned";
    Click(4, sink);
    EXPECT_EQ(sink.Events(), (Lines{"OnJoystickInit(7)", "OnCameraChange(7)"}));
}

TEST_F(InitThroughComTest, SecondInitIsRefusedAndTheFirstKeepsRunning) {
    CameraTestServer other{PickFreeLoopbackAddress()};
    SiteDocument second = site;
    second.cameras = {{99, "AXIS", other.Address(), "2", {}}};
    CEventLogSink sink;
    CComPtr<IJoystick> pJoystick = NewJoystick(sink);
    ASSERT_EQ(S_OK, Init(pJoystick.Get(), site.Xml()));
    EXPECT_EQ(E_FAIL, Init(pJoystick.Get(), second.Xml()));
    fake.SetAxes(10, 0, 0, 0);
    WaitForPaths(axis, 2);
    Click(0, sink);
    EXPECT_EQ(sink.Events(), (Lines{"OnJoystickInit(11)", "OnRec(11)"}));
    EXPECT_EQ(other.RequestLines().size(), 0u);
}

TEST_F(InitThroughComTest, InitAndConfigShareOneDeviceReferenceGivenBackOnce) {
    CEventLogSink sink;
    CComPtr<IJoystick> pJoystick = NewJoystick(sink);
    CComPtr<IJoystickConfig> pConfig;
    ASSERT_EQ(S_OK, pJoystick.QueryInterface(IID_IJoystickConfig, pConfig));
    BSTR bstrBroken = SysAllocString(L"<joystick>"); // fails before any dialog is shown
    EXPECT_EQ(E_FAIL, pConfig->Config(reinterpret_cast<UINT_PTR>(m_hWnd), &bstrBroken));
    SysFreeString(bstrBroken);
    ASSERT_EQ(S_OK, Init(pJoystick.Get(), site.Xml()));
    EXPECT_EQ(fake.Record().nCreateDeviceCalls, 1);
    EXPECT_EQ(fake.Record().nLiveDevices, 1);
    pConfig.Reset();
    pJoystick.Reset();
    // Had Init taken a reference of its own, the device would outlive the object.
    EXPECT_EQ(fake.Record().nLiveDevices, 0);
    EXPECT_EQ(fake.Record().nLiveDirectInputs, 0);
}

TEST_F(InitThroughComTest, ReleaseDuringASlowCameraRequestWaitsBoundedlyAndEndsDelivery) {
    CameraTestServer silent(PickFreeLoopbackAddress(), CameraReply::Silent);
    site.cameras = {{31, "SONY", silent.Address(), "2", {}}};
    CEventLogSink sink;
    CComPtr<IJoystick> pJoystick = NewJoystick(sink);
    ASSERT_EQ(S_OK, Init(pJoystick.Get(), site.Xml()));
    fake.SetAxes(100, 0, 0, 0);
    ASSERT_TRUE(silent.WaitForRequests(1, kServerWait));
    fake.SetButton(0, TRUE); // waits behind the slow request

    const auto start = std::chrono::steady_clock::now();
    pJoystick.Reset();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The request in progress only (1 s at most; a request that gets no reply fails, so the
    // rest of its movement is not sent). The silent camera took none of its movement: it is
    // not moving, and gets no rest movement that would wait out the limit again.
    EXPECT_LT(elapsed, std::chrono::milliseconds(2 * kRequestTimeoutMs));
    const size_t nEvents = sink.Count();
    fake.SetButton(0, FALSE);
    fake.SetButton(0, TRUE);
    Sleep(300);
    EXPECT_EQ(sink.Count(), nEvents) << "nothing after the release";
    EXPECT_EQ(sink.ForeignRefs(), 0);
    EXPECT_EQ(PathsFrom(silent, 0), Lines{"/command/ptzf.cgi?move=right,24"});
}

// Silent cameras (they accept and never answer) do not hold up Init: the JVC set-up request
// is not sent while the tables are built but just before the camera's first command.
TEST_F(InitThroughComTest, InitWithFiveSilentJvcCamerasDoesNotWaitForThem) {
    std::vector<std::unique_ptr<CameraTestServer>> silent;
    site.cameras.clear();
    for (int i = 0; i < 5; ++i) {
        silent.push_back(
            std::make_unique<CameraTestServer>(PickFreeLoopbackAddress(), CameraReply::Silent));
        site.cameras.push_back(
            {41 + i, "JVC", silent.back()->Address(), std::to_string(2 + i), {}});
    }
    CEventLogSink sink;
    CComPtr<IJoystick> pJoystick = NewJoystick(sink);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(S_OK, Init(pJoystick.Get(), site.Xml()));
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(2 * kRequestTimeoutMs));
    EXPECT_EQ(sink.Events(), Lines{"OnJoystickInit(41)"});

    fake.SetAxes(0, 50, 0, 0);
    ASSERT_TRUE(silent[0]->WaitForRequests(1, kServerWait));
    EXPECT_EQ(PathsFrom(*silent[0], 0),
              Lines{"/api/param?camera.motion.pan.speed=100&camera.motion.tilt.speed=100"})
        << "the current camera gets its set-up request before its first command";
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(silent[i]->Connections().empty());
}

TEST_F(InitThroughComTest, ThousandCreateInitReleaseCyclesLeaveNothingBehind) {
    const std::string strText = site.Xml();
    auto cycle = [&] {
        CEventLogSink sink;
        CComPtr<IJoystick> pJoystick = NewJoystick(sink);
        ASSERT_EQ(S_OK, Init(pJoystick.Get(), strText));
        pJoystick.Reset();
        ASSERT_EQ(sink.ForeignRefs(), 0);
    };
    for (int i = 0; i < 50; ++i) // warm-up: caches of COM, MSXML and the runtime fill
        cycle();
    const Footprint before = MeasureFootprint();
    for (int i = 0; i < 1000 && !HasFatalFailure(); ++i)
        cycle();
    const Footprint after = MeasureFootprint();
    ExpectNoGrowth(before, after, 2, 64 * 1024);
}

} // namespace
