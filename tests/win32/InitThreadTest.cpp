// Init on an object made by the code linked into the test, with a virtual controller: an
// input thread that cannot start (a process out of threads or memory), and the module lock
// the input thread holds.

#include "JoystickObject.h"

#include "com/Bstr.h"
#include "component/tests/SiteDocument.h"
#include "input/JoystickDevice.h"
#include "input/virtual/VirtualJoystick.h"

#include <system_error>

namespace {

class InitThreadTest : public JoystickObjectTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        SetJoystickBackendFactory(joystick.Factory());
        JoystickObjectTest::SetUp();
    }
    void TearDown() override {
        // The object's device reads the virtual joystick: both go before it does.
        m_pPoint.Reset();
        m_pContainer.Reset();
        m_pJoystick.Reset();
        SetInputThreadStarter({});
        SetJoystickBackendFactory({});
        CoUninitialize();
    }

    // Init with a site whose button 0 records and camera 11 is current.
    HRESULT Init() {
        SiteDocument site;
        site.strRecButton = "0";
        site.cameras = {{11, "AXIS", "127.0.0.1", "2", {}}};
        return m_pJoystick->Init(0, CBstr::FromUtf8(site.Xml()).Get());
    }

    CVirtualJoystick joystick;
};

TEST_F(InitThreadTest, InputThreadThatCannotStartFailsInitAndLeavesTheObjectUnloaded) {
    CRecordingSink& sink = NewSink();
    Advise(&sink);
    SetInputThreadStarter([](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    EXPECT_EQ(E_FAIL, Init());
    SetInputThreadStarter({});
    joystick.SetButton(0, true);
    Sleep(200);
    EXPECT_EQ(0u, sink.CallCount()) << "no OnJoystickInit, no input";
    joystick.SetButton(0, false);

    ASSERT_EQ(S_OK, Init()) << "not running: a later Init runs";
    joystick.SetButton(0, true);
    for (int i = 0; i < 500 && sink.CallCount() < 2; ++i)
        Sleep(10);
    const std::vector<RecordedCall> calls = sink.Calls();
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(5, calls[0].dispid); // OnJoystickInit
    EXPECT_EQ(1, calls[1].dispid); // OnRec
}

TEST_F(InitThreadTest, RunningInputThreadKeepsTheModuleLoaded) {
    // The thread may outlive every object (it frees the device itself when the last
    // reference went inside an event), so it holds a lock of its own until it has ended.
    const LONG nWithObject = TheModule().LockCount().Count();
    ASSERT_EQ(S_OK, Init());
    EXPECT_EQ(nWithObject + 1, TheModule().LockCount().Count());
    m_pPoint.Reset();
    m_pContainer.Reset();
    m_pJoystick.Reset(); // joins the thread
    EXPECT_EQ(nWithObject - 1, TheModule().LockCount().Count());
}

} // namespace
