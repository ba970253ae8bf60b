#pragma once
// End-to-end tests of the component as a host meets it: the object made by the COM runtime
// from the product DLL, an event sink on its connection point, the stand-in DirectInput as
// the controller, and loopback cameras answering the requests over real Winsock.

#include "EventLogSink.h"
#include "FakeDirectInput.h"

#include "camera/tests/CameraFixture.h"
#include "com/ComPtr.h"
#include "component/tests/SiteDocument.h"
#include "component/win32/RodaradoZovida_h.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Lines = std::vector<std::string>;

class EndToEndTest : public testing::Test {
protected:
    // COM on this thread, the component's class object registered with the COM runtime
    // (straight from the DLL, so that parallel tests that change the registry cannot
    // disturb these), and the stand-in's control functions.
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // A new object from CoCreateInstance, with sink connected to its events.
    CComPtr<IJoystick> NewJoystick(CEventLogSink& sink);
    // Init with the host window and the text as a BSTR (UTF-16).
    HRESULT Init(IJoystick* pJoystick, const std::string& strUtf8Xml);

    // Presses a button, lets it go once the thread has seen it (bSeen says it has), and waits
    // until the thread has read the released state. Every notification is reported, so a
    // press that came while the thread was still awake from the last release would be read
    // twice: each click is one report.
    template <class Seen> void Click(unsigned nButton, Seen bSeen) {
        fake.SetButton(nButton, TRUE);
        EXPECT_TRUE(bSeen()) << "button " << nButton;
        const int nReads = fake.Record().nGetDeviceStateCalls;
        fake.SetButton(nButton, FALSE);
        EXPECT_TRUE(WaitForRead(nReads)) << "release of button " << nButton;
    }
    void Click(unsigned nButton, const CEventLogSink& sink) {
        const size_t nCount = sink.Count() + 1;
        Click(nButton, [&] { return sink.WaitForCount(nCount); });
    }
    // A button that acts on the current camera: the press sends it nRequests requests (none:
    // it hears nothing for a while), and the release reports the centred stick, whose rest
    // movement (two requests for AXIS and SONY) is waited for as well.
    void ClickAndSettle(unsigned nButton, const CameraTestServer& current, size_t nRequests);

    // True once the thread has read the state more than nReads times in all.
    static bool WaitForRead(int nReads);

    static FakeDirectInput::Control fake;
    HWND m_hWnd = nullptr;
};

// Waits for nCount requests in all, then gives their paths from nFirst on.
Lines WaitForPaths(const CameraTestServer& camera, size_t nCount, size_t nFirst = 0);
