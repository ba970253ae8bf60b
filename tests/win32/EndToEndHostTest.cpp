// The component inside hosts as they really are: a sink that drops the object or reaches
// the host's window from an event, a controller another program holds at Init, two threads
// racing on one object's Init.

#include "EndToEndFixture.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr DISPID kOnRec = 1;
constexpr DISPID kOnCameraChange = 4;

// The host's user interface: the host window of the test thread, made to count what
// reaches it.
constexpr UINT WM_APP_FROM_SINK = WM_APP + 10;
constexpr UINT WM_APP_POSTED = WM_APP + 11;
constexpr LRESULT kAnswered = 42;
std::atomic<int> g_nSentHandled{0};
std::atomic<int> g_nPostedHandled{0};

LRESULT CALLBACK HostUiProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP_FROM_SINK) {
        ++g_nSentHandled;
        return kAnswered;
    }
    if (message == WM_APP_POSTED) {
        ++g_nPostedHandled;
        return 0;
    }
    return DefWindowProcW(hWnd, message, wParam, lParam);
}

class HostTest : public EndToEndTest {
protected:
    void SetUp() override {
        EndToEndTest::SetUp();
        site.strRecButton = "0";
        site.cameras = {{11, "AXIS", axis.Address(), "2", {}},
                        {12, "AXIS", axis.Address(), "4", {}}};
    }

    // True once the stand-in holds no device and no DirectInput object any more.
    static bool WaitForControllerFreed() {
        for (int i = 0; i < 500; ++i) {
            const FakeDIRecord record = fake.Record();
            if (record.nLiveDevices == 0 && record.nLiveDirectInputs == 0)
                return true;
            Sleep(10);
        }
        return false;
    }

    CameraTestServer axis{PickFreeLoopbackAddress()};
    SiteDocument site;
};

TEST_F(HostTest, SinkMayDropTheLastReferenceFromInsideAnEvent) {
    struct Case {
        const char* pszEvent;
        DISPID dispid;
        unsigned nButton;
        const char* pszLine;
    };
    const Case cases[] = {{"OnRec", kOnRec, 0, "OnRec(11)"},
                          {"OnCameraChange", kOnCameraChange, 4, "OnCameraChange(12)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszEvent);
        fake.Reset();
        // The host closes its camera view from the event: its only reference goes there.
        std::atomic<IJoystick*> pHostRef{nullptr};
        CEventLogSink sink;
        sink.onEvent = [&](DISPID dispid) {
            if (dispid == c.dispid)
                if (IJoystick* p = pHostRef.exchange(nullptr))
                    p->Release();
        };
        CComPtr<IJoystick> pJoystick = NewJoystick(sink);
        ASSERT_EQ(S_OK, Init(pJoystick.Get(), site.Xml()));
        pHostRef = pJoystick.Detach();
        fake.SetButton(c.nButton, TRUE);
        ASSERT_TRUE(sink.WaitForCount(2));
        // The controller is given back once no thread is inside the device any more.
        EXPECT_TRUE(WaitForControllerFreed()) << "the device outlived the object";
        EXPECT_EQ(sink.ForeignRefs(), 0) << "the object kept the sink";
        EXPECT_EQ(pHostRef.load(), nullptr);
        fake.SetButton(c.nButton, FALSE);
        Sleep(100);
        EXPECT_EQ(sink.Events(), (Lines{"OnJoystickInit(11)", c.pszLine}));

        // The process goes on: a new object starts and hears the controller.
        CEventLogSink next;
        CComPtr<IJoystick> pNext = NewJoystick(next);
        ASSERT_EQ(S_OK, Init(pNext.Get(), site.Xml()));
        Click(0, next);
        EXPECT_EQ(next.Events(), (Lines{"OnJoystickInit(11)", "OnRec(11)"}));
        pNext.Reset();
        EXPECT_EQ(fake.Record().nLiveDevices, 0);
    }
}

TEST_F(HostTest, ReleaseServicesASinkSendingToTheHostWindowAndDispatchesNothingPosted) {
    const HWND hUi = m_hWnd;
    const auto pfnOldProc =
        SetWindowLongPtrW(hUi, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HostUiProc));
    g_nSentHandled = 0;
    g_nPostedHandled = 0;
    HANDLE hInEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> bSent{false};
    std::atomic<LRESULT> answer{0};
    CEventLogSink sink;
    // The usual way from an event to the UI: a message sent to the host's window. A plain
    // SendMessage would hang the test on a deadlock; the limit turns that into a failure.
    sink.onEvent = [&](DISPID dispid) {
        if (dispid != kOnRec)
            return;
        SetEvent(hInEvent);
        Sleep(200); // the host thread is inside Release by now
        DWORD_PTR dwResult = 0;
        bSent = SendMessageTimeoutW(hUi, WM_APP_FROM_SINK, 0, 0, SMTO_NORMAL, 5000, &dwResult) != 0;
        answer = static_cast<LRESULT>(dwResult);
    };
    CComPtr<IJoystick> pJoystick = NewJoystick(sink);
    ASSERT_EQ(S_OK, Init(pJoystick.Get(), site.Xml()));
    // Input the host has posted to itself must not run in the middle of its Release.
    PostMessageW(hUi, WM_APP_POSTED, 0, 0);
    fake.SetButton(0, TRUE);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hInEvent, 5000));

    const auto start = std::chrono::steady_clock::now();
    pJoystick.Reset();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(bSent) << "the host's thread did not answer the sink while in Release";
    EXPECT_EQ(answer.load(), kAnswered);
    EXPECT_EQ(g_nSentHandled.load(), 1);
    EXPECT_LT(elapsed, std::chrono::milliseconds(3000));
    EXPECT_EQ(g_nPostedHandled.load(), 0) << "a posted message was dispatched inside Release";
    MSG msg;
    while (PeekMessageW(&msg, hUi, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    EXPECT_EQ(g_nPostedHandled.load(), 1);
    fake.SetButton(0, FALSE);
    CloseHandle(hInEvent);
    SetWindowLongPtrW(hUi, GWLP_WNDPROC, pfnOldProc);
}

TEST_F(HostTest, ControllerHeldByAnotherProgramAtInitIsTakenOnceItIsFree) {
    fake.SetHeldElsewhere(TRUE);
    CEventLogSink sink;
    CComPtr<IJoystick> pJoystick = NewJoystick(sink);
    ASSERT_EQ(S_OK, Init(pJoystick.Get(), site.Xml()));
    EXPECT_EQ(sink.Events(), Lines{"OnJoystickInit(11)"});
    fake.SetAxes(100, 0, 0, 0); // not ours: DirectInput tells nothing, reads fail
    EXPECT_FALSE(axis.WaitForRequests(1, std::chrono::milliseconds(300)));

    // The other program lets go; an unacquired controller still sends nothing, so only
    // asking again (every 500 ms) finds it.
    const auto start = std::chrono::steady_clock::now();
    fake.SetHeldElsewhere(FALSE);
    EXPECT_EQ(WaitForPaths(axis, 2), (Lines{"/axis-cgi/com/ptz.cgi?continuouspantiltmove=100,0",
                                            "/axis-cgi/com/ptz.cgi?continuouszoommove=0"}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    fake.SetAxes(0, 0, 0, 0);
    WaitForPaths(axis, 4);
    Click(0, sink);
    EXPECT_EQ(sink.Events(), (Lines{"OnJoystickInit(11)", "OnRec(11)"}));
}

TEST_F(HostTest, InitRacingInitOrConfigOnOneObjectRunsOnceAndTakesOneDeviceReference) {
    const std::string strText = site.Xml();
    for (const bool bSecondIsConfig : {false, true}) {
        SCOPED_TRACE(bSecondIsConfig ? "Init and Config" : "two Init calls");
        for (int nRound = 0; nRound < 20 && !HasFailure(); ++nRound) {
            SCOPED_TRACE(nRound);
            CEventLogSink sink;
            CComPtr<IJoystick> pJoystick = NewJoystick(sink);
            IJoystick* pRaw = pJoystick.Get();
            auto init = [&] { return Init(pRaw, strText); };
            auto config = [&] { // a document that fails before any dialog shows
                CComPtr<IJoystickConfig> pConfig;
                pRaw->QueryInterface(IID_IJoystickConfig, pConfig.ReceiveVoid());
                BSTR bstrText = SysAllocString(L"<joystick>");
                const HRESULT hr = pConfig->Config(reinterpret_cast<UINT_PTR>(m_hWnd), &bstrText);
                SysFreeString(bstrText);
                return hr;
            };
            std::atomic<int> nReady{0};
            HRESULT results[2] = {E_UNEXPECTED, E_UNEXPECTED};
            // A host that breaks the apartment rule: both threads call the object directly.
            auto racer = [&](int i) {
                CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
                ++nReady;
                while (nReady < 2)
                    std::this_thread::yield();
                results[i] = i == 1 && bSecondIsConfig ? config() : init();
                CoUninitialize();
            };
            std::thread first(racer, 0), second(racer, 1);
            first.join();
            second.join();
            EXPECT_EQ(1, (results[0] == S_OK) + (results[1] == S_OK));
            EXPECT_EQ(1, (results[0] == E_FAIL) + (results[1] == E_FAIL));
            EXPECT_EQ(sink.Events(), Lines{"OnJoystickInit(11)"});
            pJoystick.Reset();
            // A reference taken twice would keep the controller acquired after the object.
            EXPECT_EQ(fake.Record().nLiveDevices, 0);
        }
    }
}

} // namespace
