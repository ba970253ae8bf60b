// The device over the real DirectInput API, served by the stand-in dinput8.dll.
#include "FakeDirectInput.h"
#include "input/JoystickDevice.h"
#include "input/tests/RecordingHandler.h"

// Must come before <dinput.h>, which declares the version 8 interfaces from this value; 0x0800 is
// also the version the device is expected to pass to its create call.
#define DIRECTINPUT_VERSION 0x0800
#include <dinput.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>

namespace {

using R = Report;

// Each test loads the fake DirectInput library, clears its record and makes a real, unshown window
// for the cooperative level; teardown then checks that nothing outlived the test.
class DirectInputDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FakeDirectInput::Load(fake)) << "the stand-in dinput8.dll was not loaded";
        // Reset clears counts and settings left by an earlier test, so each test starts from an
        // empty record.
        fake.Reset();
        m_hWnd = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                 nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_hWnd, nullptr);
    }
    void TearDown() override {
        // Every test must give back each reference and let the last Release free all DirectInput
        // objects, or these counts stay above zero.
        EXPECT_EQ(GetExistingJoystickDevice(), nullptr) << "a test kept a reference";
        const FakeDIRecord record = fake.Record();
        EXPECT_EQ(record.nLiveDevices, 0);
        EXPECT_EQ(record.nLiveDirectInputs, 0);
        DestroyWindow(m_hWnd);
    }
    // The device API takes the window as an integer, so the HWND is passed through uintptr_t.
    std::uintptr_t Window() const { return reinterpret_cast<std::uintptr_t>(m_hWnd); }

    FakeDirectInput::Control fake{};
    HWND m_hWnd = nullptr;
};

TEST_F(DirectInputDeviceTest, OpensTheControllerWithTheFixedSettings) {
    fake.SetButtonCount(17);
    CJoystickDevice* pDevice = GetJoystickDevice(Window());
    ASSERT_NE(pDevice, nullptr);
    EXPECT_EQ(pDevice->ButtonCount(), 17u);
    const FakeDIRecord r = fake.Record();

    // One create call with the executable's module handle, version 8 and a request for the 8A
    // interface; enumeration asks only for attached game controllers.
    EXPECT_EQ(r.nCreateCalls, 1);
    EXPECT_EQ(r.hCreateInstance, GetModuleHandleW(nullptr)) << "the module holding the code";
    EXPECT_EQ(r.dwCreateVersion, 0x0800u);
    EXPECT_TRUE(r.bCreateAskedFor8A);
    EXPECT_EQ(r.dwEnumDevType, static_cast<DWORD>(DI8DEVCLASS_GAMECTRL));
    EXPECT_EQ(r.dwEnumFlags, static_cast<DWORD>(DIEDFL_ATTACHEDONLY));
    EXPECT_EQ(r.nOpenedController, 0);
    // c_dfDIJoystick2: a DIJOYSTATE2 of 272 bytes, 164 objects, absolute axes.
    EXPECT_EQ(r.formatSize, 24u);
    EXPECT_EQ(r.formatObjSize, 16u);
    EXPECT_EQ(r.formatFlags, static_cast<DWORD>(DIDF_ABSAXIS));
    EXPECT_EQ(r.formatDataSize, 272u);
    EXPECT_EQ(r.formatNumObjs, 164u);
    EXPECT_EQ(r.hCooperativeWindow, m_hWnd);
    EXPECT_EQ(r.dwCooperativeFlags, static_cast<DWORD>(DISCL_EXCLUSIVE | DISCL_BACKGROUND));
    EXPECT_NE(r.hNotificationEvent, nullptr);
    EXPECT_EQ(r.dwEnumObjectsFlags, static_cast<DWORD>(DIDFT_AXIS));
    // Each axis gets a range of -100 to 100 in a 24-byte DIPROPRANGE (16-byte header plus two
    // LONGs) and a dead zone in a 20-byte DIPROPDWORD (header plus one DWORD), both addressed by
    // object id.
    for (const FakeDIAxisRecord& axis : r.axes) {
        SCOPED_TRACE(axis.dwType);
        EXPECT_TRUE(axis.bRangeSet);
        EXPECT_EQ(axis.rangeSize, 24u);
        EXPECT_EQ(axis.rangeHeaderSize, 16u);
        EXPECT_EQ(axis.rangeObj, axis.dwType);
        EXPECT_EQ(axis.rangeHow, static_cast<DWORD>(DIPH_BYID));
        EXPECT_EQ(axis.lMin, -100);
        EXPECT_EQ(axis.lMax, 100);
        EXPECT_TRUE(axis.bDeadZoneSet);
        EXPECT_EQ(axis.deadZoneSize, 20u);
        EXPECT_EQ(axis.deadZoneHeaderSize, 16u);
        EXPECT_EQ(axis.deadZoneObj, axis.dwType);
        EXPECT_EQ(axis.deadZoneHow, static_cast<DWORD>(DIPH_BYID));
        // DirectInput gives dead zones in hundredths of a percent (0 to 10000), so 500 is 5
        // percent of each axis's range.
        EXPECT_EQ(axis.dwDeadZone, 500u);
    }
    EXPECT_EQ(r.nAcquireCalls, 1);

    pDevice->Release();
    EXPECT_EQ(fake.Record().hNotificationEvent, nullptr)
        << "the event must be taken back from DirectInput before it is closed";
}

TEST_F(DirectInputDeviceTest, ChoosesTheFirstControllerThatOpens) {
    const struct {
        const char* name;
        int nControllers;
        bool bFirstFails, bSecondFails;
        int nExpected; // -1: no device
    } cases[] = {
        {"none attached", 0, false, false, -1}, {"one", 1, false, false, 0},
        {"two: the first", 2, false, false, 0}, {"first cannot be opened", 2, true, false, 1},
        {"neither opens", 2, true, true, -1},
    };
    // Each row resets the fake, so failure flags and counts from the previous row do not carry
    // over; a row that gets a device releases it before the next row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.Reset();
        fake.SetControllers(c.nControllers);
        fake.SetCreateDeviceFails(0, c.bFirstFails);
        fake.SetCreateDeviceFails(1, c.bSecondFails);
        CJoystickDevice* pDevice = GetJoystickDevice(Window());
        const FakeDIRecord r = fake.Record();
        // With no device there is nothing to Release, so the DirectInput object created for the
        // attempt must already be gone.
        if (c.nExpected < 0) {
            EXPECT_EQ(pDevice, nullptr);
            EXPECT_EQ(r.nLiveDirectInputs, 0) << "a failed open leaves nothing behind";
            continue;
        }
        ASSERT_NE(pDevice, nullptr);
        EXPECT_EQ(r.nOpenedController, c.nExpected);
        EXPECT_EQ(r.nLiveDevices, 1);
        pDevice->Release();
    }
}

TEST_F(DirectInputDeviceTest, NoControllerNowStillLetsALaterCallSucceed) {
    fake.SetControllers(0);
    EXPECT_EQ(GetJoystickDevice(Window()), nullptr);
    fake.SetControllers(1);
    CJoystickDevice* pDevice = GetJoystickDevice(Window());
    ASSERT_NE(pDevice, nullptr);
    // Two create calls show that a failed lookup keeps no DirectInput object and that the next
    // call starts over.
    EXPECT_EQ(fake.Record().nCreateCalls, 2);
    pDevice->Release();
}

TEST_F(DirectInputDeviceTest, DirectInputThatCannotStartGivesNoDevice) {
    fake.SetDirectInputFails(TRUE);
    EXPECT_EQ(GetJoystickDevice(Window()), nullptr);
    // A single create call: a DirectInput start that fails is not retried within the same lookup.
    EXPECT_EQ(fake.Record().nCreateCalls, 1);
}

TEST_F(DirectInputDeviceTest, SecondCallerSharesTheDeviceBoundToTheFirstWindow) {
    CJoystickDevice* pFirst = GetJoystickDevice(Window());
    // 0x4242 is not a window; it works because the existing device is returned and keeps its first
    // window, as the single SetCooperativeLevel call shows.
    CJoystickDevice* pSecond = GetJoystickDevice(0x4242);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pSecond, pFirst);
    const FakeDIRecord r = fake.Record();
    EXPECT_EQ(r.nCreateCalls, 1);
    EXPECT_EQ(r.nSetCooperativeLevelCalls, 1);
    EXPECT_EQ(r.hCooperativeWindow, m_hWnd);
    pFirst->Release();
    // The device is reference counted: one Release leaves it alive for the second holder, whose
    // Release frees it before TearDown checks.
    EXPECT_EQ(fake.Record().nLiveDevices, 1);
    pSecond->Release();
}

TEST_F(DirectInputDeviceTest, AxisRefusingItsRangeEndsTheAxisSetup) {
    // From axis 2 on the fake refuses properties: setup stops at the first refusal and never tries
    // later axes, yet the device is still acquired and returned.
    fake.RefusePropertiesFromAxis(2);
    CJoystickDevice* pDevice = GetJoystickDevice(Window());
    ASSERT_NE(pDevice, nullptr);
    const FakeDIRecord r = fake.Record();
    EXPECT_TRUE(r.axes[0].bRangeSet && r.axes[0].bDeadZoneSet);
    EXPECT_TRUE(r.axes[1].bRangeSet && r.axes[1].bDeadZoneSet);
    for (int i = 2; i < kFakeDIAxes; ++i)
        EXPECT_FALSE(r.axes[i].bRangeSet || r.axes[i].bDeadZoneSet) << i;
    EXPECT_EQ(r.nAcquireCalls, 1);
    pDevice->Release();
}

TEST_F(DirectInputDeviceTest, ReportsEveryNotifiedChange) {
    CJoystickDevice* pDevice = GetJoystickDevice(Window());
    ASSERT_NE(pDevice, nullptr);
    CRecordingHandler handler;
    pDevice->Start(&handler);
    // A pressed button outranks the stick, so the following axes change is still reported as
    // Press(3); only after the release does Move(100, 0, 0) appear.
    fake.SetButton(3, TRUE);
    ASSERT_TRUE(handler.WaitFor(1));
    fake.SetAxes(100, 0, 0, 0);
    ASSERT_TRUE(handler.WaitFor(2));
    fake.SetButton(3, FALSE);
    ASSERT_TRUE(handler.WaitFor(3));
    // Zoom is Z plus Z rotation: 100 + 100 gives the 200 in the expected Move(0, -100, 200).
    fake.SetAxes(0, -100, 100, 100);
    ASSERT_TRUE(handler.WaitFor(4));
    // A notification with no change still causes a read, reported as the same Move again.
    fake.Notify();
    ASSERT_TRUE(handler.WaitFor(5));
    pDevice->Stop(&handler);
    pDevice->Release();
    EXPECT_EQ(handler.Reports(), (std::vector<R>{R::Press(3), R::Press(3), R::Move(100, 0, 0),
                                                 R::Move(0, -100, 200), R::Move(0, -100, 200)}));
}

TEST_F(DirectInputDeviceTest, UnpluggedControllerIsReportedAndWorksAgainWhenBack) {
    CJoystickDevice* pDevice = GetJoystickDevice(Window());
    ASSERT_NE(pDevice, nullptr);
    CRecordingHandler handler;
    pDevice->Start(&handler);
    fake.SetAxes(50, 0, 0, 0);
    ASSERT_TRUE(handler.WaitFor(1));
    fake.SetLost(TRUE);
    ASSERT_TRUE(handler.WaitFor(2));
    fake.SetLost(FALSE); // an unacquired controller sends nothing: the device asks again
    // The device acquires the controller again on its own and reports the unchanged stick,
    // Move(50, 0, 0).
    ASSERT_TRUE(handler.WaitFor(3));
    // A single failed read while acquired also counts as a loss; the next change is then read
    // normally.
    fake.FailNextReads(1);
    fake.Notify();
    ASSERT_TRUE(handler.WaitFor(4));
    fake.SetAxes(0, 0, 0, 0);
    ASSERT_TRUE(handler.WaitFor(5));
    pDevice->Stop(&handler);
    pDevice->Release();
    EXPECT_EQ(handler.Reports(),
              (std::vector<R>{R::Move(50, 0, 0), R::ControllerLost(), R::Move(50, 0, 0),
                              R::ControllerLost(), R::Move(0, 0, 0)}));
}

TEST_F(DirectInputDeviceTest, LastReleaseWhileRunningStopsTheThreadBeforeReleasingDirectInput) {
    CJoystickDevice* pDevice = GetJoystickDevice(Window());
    ASSERT_NE(pDevice, nullptr);
    CRecordingHandler handler;
    pDevice->Start(&handler);
    fake.SetAxes(1, 2, 3, 0);
    ASSERT_TRUE(handler.WaitFor(1));
    // No Stop before this last Release: the device must end its input thread itself before
    // DirectInput is released, which TearDown confirms through the live counts.
    pDevice->Release();
    // A running thread would read again after this axes change; an unchanged read count shows it
    // has stopped.
    const int nReads = fake.Record().nGetDeviceStateCalls;
    fake.SetAxes(4, 5, 6, 0);
    EXPECT_EQ(fake.Record().nGetDeviceStateCalls, nReads);
    EXPECT_EQ(handler.Reports(), std::vector<R>{R::Move(1, 2, 3)});
}

TEST_F(DirectInputDeviceTest, ReplaysAScriptFromTheFirstAcquisition) {
    char szDir[MAX_PATH];
    GetTempPathA(MAX_PATH, szDir);
    const std::string script = std::string(szDir) + "rz_input_script.txt";
    const std::string log = std::string(szDir) + "rz_input_script.log";
    // A comment line, then one action per line; the unknown action is skipped and logged, not
    // fatal.
    std::ofstream(script) << "# pan right, press and release button 3\n"
                             "+0.05 axes 100 0 0\n"
                             "+0.05 press 3\n"
                             "+0.05 jump\n"
                             "+0.05 release 3\n";
    // Removes a log left by an earlier run, since the lines read back are checked by count.
    std::remove(log.c_str());
    // The fake reads both paths from the environment; they are cleared afterwards so later tests
    // run without a script.
    SetEnvironmentVariableA("RZ_FAKE_JOYSTICK_SCRIPT", script.c_str());
    SetEnvironmentVariableA("RZ_FAKE_JOYSTICK_LOG", log.c_str());

    CJoystickDevice* pDevice = GetJoystickDevice(Window());
    ASSERT_NE(pDevice, nullptr);
    CRecordingHandler handler;
    pDevice->Start(&handler);
    // Three reports, not four: the skipped line produces none.
    EXPECT_TRUE(fake.WaitForScript(10000));
    ASSERT_TRUE(handler.WaitFor(3));
    pDevice->Stop(&handler);
    pDevice->Release();
    SetEnvironmentVariableA("RZ_FAKE_JOYSTICK_SCRIPT", nullptr);
    SetEnvironmentVariableA("RZ_FAKE_JOYSTICK_LOG", nullptr);

    // Releasing button 3 with the stick still at 100 falls back to the axes, giving the second
    // Move(100, 0, 0).
    EXPECT_EQ(handler.Reports(),
              (std::vector<R>{R::Move(100, 0, 0), R::Press(3), R::Move(100, 0, 0)}));
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Each log line starts with an HH:MM:SS.mmm timestamp and "joystick: "; the skip message comes
    // before any action, so the script is checked before its actions run.
    const char* const expected[] = {
        "script .*rz_input_script.txt, line 4: unknown action \"jump\" \\(skipped\\)",
        "axes X 100 Y 0 Z 0 RZ 0", "press button 3", "release button 3"};
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(std::regex_match(lines[i], std::regex(std::string("\\d\\d:\\d\\d:\\d\\d\\."
                                                                      "\\d\\d\\d joystick: ") +
                                                          expected[i])))
            << lines[i];
    // Removes both temporary files so a later run starts without them.
    std::remove(script.c_str());
    std::remove(log.c_str());
}

} // namespace
