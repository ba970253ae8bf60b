#include "input/JoystickDevice.h"
#include "input/tests/RecordingHandler.h"
#include "input/virtual/VirtualJoystick.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace {

using R = Report;

class JoystickDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { SetJoystickBackendFactory(joystick.Factory()); }
    void TearDown() override {
        SetJoystickBackendFactory({});
        // Whatever a test did, the controller never had two threads waiting on it.
        EXPECT_LE(joystick.MaxWaiters(), 1);
    }

    // The device with one reference, for tests that need a running one.
    CJoystickDevice* OpenDevice() {
        CJoystickDevice* pDevice = GetJoystickDevice(0x1234);
        EXPECT_NE(pDevice, nullptr);
        return pDevice;
    }

    CVirtualJoystick joystick;
};

TEST_F(JoystickDeviceTest, HeldButtonRepeatsAndHidesTheStickUntilReleased) {
    CJoystickDevice* pDevice = OpenDevice();
    CRecordingHandler handler;
    pDevice->Start(&handler);
    joystick.SetButton(3, true);
    ASSERT_TRUE(handler.WaitFor(1));
    joystick.SetAxes(100, 0, 0);
    ASSERT_TRUE(handler.WaitFor(2));
    joystick.SetButton(7, true);
    ASSERT_TRUE(handler.WaitFor(3));
    joystick.SetButton(3, false);
    ASSERT_TRUE(handler.WaitFor(4));
    joystick.SetButton(7, false);
    ASSERT_TRUE(handler.WaitFor(5));
    joystick.Notify(); // a hat: reports the unchanged stick again
    ASSERT_TRUE(handler.WaitFor(6));
    pDevice->Stop(&handler);
    pDevice->Release();

    EXPECT_EQ(handler.Reports(), (std::vector<R>{R::Press(3), R::Press(3), R::Press(3), R::Press(7),
                                                 R::Move(100, 0, 0), R::Move(100, 0, 0)}));
}

TEST_F(JoystickDeviceTest, ChangesDuringASlowCallMergeIntoOneReportOfTheLatestState) {
    CJoystickDevice* pDevice = OpenDevice();
    CGate gate;
    CRecordingHandler handler;
    std::atomic<int> nCalls{0};
    handler.onCall = [&] {
        if (nCalls++ == 0)
            gate.Pass();
    };
    pDevice->Start(&handler);
    joystick.SetAxes(10, 0, 0);
    ASSERT_TRUE(gate.WaitForArrival());
    joystick.SetAxes(20, 0, 0);
    joystick.SetButton(1, true);
    joystick.SetButton(1, false);
    joystick.SetAxes(30, -30, 5, 5);
    gate.Open();
    ASSERT_TRUE(handler.WaitFor(2));
    joystick.SetButton(9, true); // a marker: nothing else came between
    ASSERT_TRUE(handler.WaitFor(3));
    pDevice->Stop(&handler);
    pDevice->Release();

    EXPECT_EQ(handler.Reports(),
              (std::vector<R>{R::Move(10, 0, 0), R::Move(30, -30, 10), R::Press(9)}));
}

TEST_F(JoystickDeviceTest, StopWhileAsleepWakesOnceAndReportsNothing) {
    CJoystickDevice* pDevice = OpenDevice();
    CRecordingHandler handler;
    pDevice->Start(&handler);
    ASSERT_TRUE(joystick.WaitForSleeper());
    pDevice->Stop(&handler);
    EXPECT_EQ(joystick.WakeUps(), 1);
    EXPECT_TRUE(handler.Reports().empty());

    // A fresh thread after the stop reports again, to the new handler only.
    CRecordingHandler next;
    pDevice->Start(&next);
    joystick.SetAxes(0, 50, 0);
    ASSERT_TRUE(next.WaitFor(1));
    pDevice->Stop(&next);
    pDevice->Release();
    EXPECT_EQ(next.Reports(), std::vector<R>{R::Move(0, 50, 0)});
    EXPECT_TRUE(handler.Reports().empty());
}

TEST_F(JoystickDeviceTest, StopBeforeTheThreadSleepsLeavesNoWakeUpBehind) {
    CJoystickDevice* pDevice = OpenDevice();
    CRecordingHandler handler, next;
    pDevice->Start(&handler);
    pDevice->Stop(&handler);
    pDevice->Start(&next);
    ASSERT_TRUE(joystick.WaitForSleeper());
    joystick.SetAxes(0, 50, 0);
    ASSERT_TRUE(next.WaitFor(1));
    joystick.SetButton(2, true);
    ASSERT_TRUE(next.WaitFor(2));
    pDevice->Stop(&next);
    pDevice->Release();
    EXPECT_EQ(next.Reports(), (std::vector<R>{R::Move(0, 50, 0), R::Press(2)}));
    EXPECT_TRUE(handler.Reports().empty());
}

TEST_F(JoystickDeviceTest, SecondHandlerSuspendsTheFirstUntilItStops) {
    CJoystickDevice* pComponentRef = OpenDevice();
    CRecordingHandler component, capture;
    pComponentRef->Start(&component);
    joystick.SetAxes(1, 0, 0);
    ASSERT_TRUE(component.WaitFor(1));

    CJoystickDevice* pCaptureRef = GetExistingJoystickDevice();
    ASSERT_EQ(pCaptureRef, pComponentRef);
    pCaptureRef->Start(&capture);
    joystick.SetButton(4, true);
    ASSERT_TRUE(capture.WaitFor(1));
    joystick.SetButton(4, false);
    ASSERT_TRUE(capture.WaitFor(2));
    pCaptureRef->Stop(&capture);
    pCaptureRef->Release();

    joystick.SetAxes(2, 0, 0);
    ASSERT_TRUE(component.WaitFor(3));
    pComponentRef->Stop(&component);
    pComponentRef->Release();

    // The suspended component hears of it once, before the capture's first report, so it can
    // stop a camera still moving; nothing else while suspended.
    EXPECT_EQ(component.Reports(),
              (std::vector<R>{R::Move(1, 0, 0), R::InputSuspended(), R::Move(2, 0, 0)}));
    EXPECT_EQ(capture.Reports(), (std::vector<R>{R::Press(4), R::Move(1, 0, 0)}));
}

TEST_F(JoystickDeviceTest, SuspensionIsToldOnlyToAHandlerThatHeardInputAndIsStillStacked) {
    CJoystickDevice* pDevice = OpenDevice();
    CRecordingHandler silent, capture;
    // Started but never called: nothing to stop, nothing to tell.
    pDevice->Start(&silent);
    pDevice->Start(&capture);
    joystick.SetAxes(3, 0, 0);
    ASSERT_TRUE(capture.WaitFor(1));

    // The capture heard input, then stopped: the handler below resumes with no notice for the
    // stopped one, and a new handler at any address starts clean.
    pDevice->Stop(&capture);
    joystick.SetAxes(4, 0, 0);
    ASSERT_TRUE(silent.WaitFor(1));
    pDevice->Stop(&silent);
    pDevice->Release();

    EXPECT_EQ(silent.Reports(), std::vector<R>{R::Move(4, 0, 0)});
    EXPECT_EQ(capture.Reports(), std::vector<R>{R::Move(3, 0, 0)});
}

TEST_F(JoystickDeviceTest, HolderThatGoesAwayIsNeverCalledWhileAnotherKeepsTheDevice) {
    CJoystickDevice* pSurvivorRef = OpenDevice();
    CRecordingHandler survivor;
    pSurvivorRef->Start(&survivor);

    // A second component object on the same device, destroyed while it is the active one
    // and while the first is suspended under it; AddressSanitizer catches any later call.
    auto pLeaving = std::make_unique<CRecordingHandler>();
    CJoystickDevice* pLeavingRef = GetJoystickDevice(0x9999);
    pLeavingRef->Start(pLeaving.get());
    joystick.SetAxes(5, 5, 5);
    ASSERT_TRUE(pLeaving->WaitFor(1));
    pLeavingRef->Stop(pLeaving.get());
    pLeavingRef->Release();
    pLeaving.reset();

    joystick.SetAxes(6, 6, 6);
    ASSERT_TRUE(survivor.WaitFor(1));
    pSurvivorRef->Stop(&survivor);
    pSurvivorRef->Release();
    EXPECT_EQ(survivor.Reports(), std::vector<R>{R::Move(6, 6, 6)});
}

TEST_F(JoystickDeviceTest, StoppingASuspendedHandlerLeavesTheActiveOneRunning) {
    CJoystickDevice* pDevice = OpenDevice();
    CRecordingHandler below, active;
    pDevice->Start(&below);
    pDevice->Start(&active);
    pDevice->Stop(&below);
    joystick.SetAxes(0, 0, 9);
    ASSERT_TRUE(active.WaitFor(1));
    pDevice->Stop(&active);
    joystick.SetAxes(0, 0, 10); // nobody listens; the thread has ended
    pDevice->Release();
    EXPECT_TRUE(below.Reports().empty());
    EXPECT_EQ(active.Reports(), std::vector<R>{R::Move(0, 0, 9)});
}

TEST_F(JoystickDeviceTest, StopWaitsForTheCallInProgress) {
    CJoystickDevice* pDevice = OpenDevice();
    CGate gate;
    std::atomic<bool> bCallDone{false};
    CRecordingHandler handler;
    handler.onCall = [&] {
        gate.Pass();
        bCallDone = true;
    };
    pDevice->Start(&handler);
    joystick.SetAxes(1, 1, 1);
    ASSERT_TRUE(gate.WaitForArrival());

    auto stopped = std::async(std::launch::async, [&] {
        pDevice->Stop(&handler);
        return bCallDone.load();
    });
    EXPECT_EQ(stopped.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    gate.Open();
    EXPECT_TRUE(stopped.get()) << "Stop returned while the handler was still running";
    pDevice->Release();
}

TEST_F(JoystickDeviceTest, HandlerMayStopItselfFromInsideItsCall) {
    CJoystickDevice* pDevice = OpenDevice();
    CRecordingHandler handler;
    handler.onCall = [&] { pDevice->Stop(&handler); };
    pDevice->Start(&handler);
    joystick.SetButton(0, true);
    ASSERT_TRUE(handler.WaitFor(1));

    // The thread ended on its own; the next holder gets a fresh one.
    CRecordingHandler next;
    pDevice->Start(&next);
    joystick.SetButton(1, true);
    ASSERT_TRUE(next.WaitFor(1));
    pDevice->Stop(&next);
    pDevice->Release();
    EXPECT_EQ(handler.Reports(), std::vector<R>{R::Press(0)});
    EXPECT_EQ(next.Reports(), std::vector<R>{R::Press(0)});
}

TEST_F(JoystickDeviceTest, LastReleaseStopsTheThreadOfAForgottenHandler) {
    CJoystickDevice* pDevice = OpenDevice();
    CRecordingHandler handler;
    pDevice->Start(&handler);
    joystick.SetAxes(3, 0, 0);
    ASSERT_TRUE(handler.WaitFor(1));
    pDevice->Release(); // no Stop: the device must not outlive its thread

    EXPECT_EQ(GetExistingJoystickDevice(), nullptr);
    joystick.SetAxes(4, 0, 0);
    EXPECT_EQ(handler.Reports(), std::vector<R>{R::Move(3, 0, 0)});
}

TEST_F(JoystickDeviceTest, LostControllerIsReportedOnceAndComesBack) {
    CJoystickDevice* pDevice = OpenDevice();
    CRecordingHandler handler;
    pDevice->Start(&handler);
    joystick.SetAxes(100, 0, 0);
    ASSERT_TRUE(handler.WaitFor(1));

    joystick.SetLost(true); // losing acquisition notifies, like DirectInput
    ASSERT_TRUE(handler.WaitFor(2));
    const int nAcquiresBefore = joystick.AcquireCount();
    joystick.Notify();
    joystick.Notify();
    joystick.SetLost(false); // plugged back in; the next change is read again
    joystick.SetAxes(0, 0, 0);
    ASSERT_TRUE(handler.WaitFor(3));
    EXPECT_GT(joystick.AcquireCount(), nAcquiresBefore);

    // A single failed read with the controller still acquired is a loss too.
    joystick.FailNextReads(1);
    joystick.Notify();
    ASSERT_TRUE(handler.WaitFor(4));
    joystick.SetAxes(0, 20, 0);
    ASSERT_TRUE(handler.WaitFor(5));
    pDevice->Stop(&handler);
    pDevice->Release();

    EXPECT_EQ(handler.Reports(),
              (std::vector<R>{R::Move(100, 0, 0), R::ControllerLost(), R::Move(0, 0, 0),
                              R::ControllerLost(), R::Move(0, 20, 0)}));
}

TEST_F(JoystickDeviceTest, LostControllerIsAskedForAgainWithoutNotifications) {
    CJoystickDevice* pDevice = OpenDevice();
    CRecordingHandler handler;
    pDevice->Start(&handler);
    joystick.SetAxes(0, 0, 50);
    ASSERT_TRUE(handler.WaitFor(1));
    joystick.SetLost(true);
    ASSERT_TRUE(handler.WaitFor(2));
    // An unplugged controller that comes back sends nothing until acquired again.
    joystick.SetLost(false);
    ASSERT_TRUE(handler.WaitFor(3));
    pDevice->Stop(&handler);
    pDevice->Release();
    EXPECT_EQ(handler.Reports(),
              (std::vector<R>{R::Move(0, 0, 50), R::ControllerLost(), R::Move(0, 0, 50)}));
}

TEST_F(JoystickDeviceTest, IdleDeviceNeverWakes) {
    CJoystickDevice* pDevice = OpenDevice();
    CRecordingHandler handler;
    pDevice->Start(&handler);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(joystick.WakeUps(), 0);
    pDevice->Stop(&handler);
    pDevice->Release();
}

TEST_F(JoystickDeviceTest, HoldersHandOverConcurrentlyWithoutTwoWaiters) {
    CJoystickDevice* pDevice = OpenDevice();
    std::atomic<bool> bDone{false};
    std::thread changes([&] {
        for (int i = 0; !bDone; ++i)
            joystick.SetAxes(i % 200 - 100, 0, 0);
    });
    auto holder = [&] {
        for (int i = 0; i < 200; ++i) {
            CRecordingHandler handler;
            CJoystickDevice* pRef = GetExistingJoystickDevice();
            pRef->Start(&handler);
            std::this_thread::yield();
            pRef->Stop(&handler);
            pRef->Release();
        }
    };
    std::thread first(holder), second(holder);
    first.join();
    second.join();
    bDone = true;
    changes.join();
    pDevice->Release();
    EXPECT_EQ(GetExistingJoystickDevice(), nullptr);
}

TEST_F(JoystickDeviceTest, LastReleaseFromInsideAHandlerCallFreesTheDeviceAfterTheCall) {
    CJoystickDevice* pDevice = OpenDevice();
    CRecordingHandler handler;
    std::atomic<bool> bCallReturned{false};
    // A host dropping its object from an event: the holder stops its handler and gives
    // back the last reference, all on the input thread and inside the call.
    handler.onCall = [&] {
        pDevice->Stop(&handler);
        pDevice->Release();
        bCallReturned = true;
    };
    pDevice->Start(&handler);
    joystick.SetButton(2, true);
    ASSERT_TRUE(joystick.WaitForNoBackend()) << "the device outlived its last holder";
    EXPECT_TRUE(bCallReturned);
    EXPECT_EQ(GetExistingJoystickDevice(), nullptr);

    // The process goes on: a new holder opens the controller again and hears it.
    CJoystickDevice* pNext = OpenDevice();
    CRecordingHandler next;
    ASSERT_TRUE(pNext->Start(&next));
    joystick.SetButton(2, false);
    ASSERT_TRUE(next.WaitFor(1));
    pNext->Stop(&next);
    pNext->Release();
    EXPECT_EQ(handler.Reports(), std::vector<R>{R::Press(2)});
    EXPECT_EQ(next.Reports(), std::vector<R>{R::Move(0, 0, 0)});
    EXPECT_EQ(joystick.OpenCount(), 2);
}

TEST_F(JoystickDeviceTest, ControllerHeldElsewhereAtOpenIsAskedForUntilItIsFree) {
    joystick.SetLost(true); // another program holds it exclusively
    CJoystickDevice* pDevice = OpenDevice();
    ASSERT_NE(pDevice, nullptr) << "a held controller is still the one to wait for";
    CRecordingHandler handler;
    ASSERT_TRUE(pDevice->Start(&handler));
    joystick.SetAxes(30, 0, 0); // not ours yet: nothing reaches the handler
    ASSERT_TRUE(joystick.WaitForSleeper());
    const int nAcquires = joystick.AcquireCount();
    // Freed: an unacquired controller sends nothing, so only asking again finds it.
    joystick.SetLost(false);
    ASSERT_TRUE(handler.WaitFor(1));
    pDevice->Stop(&handler);
    pDevice->Release();
    EXPECT_GT(joystick.AcquireCount(), nAcquires);
    // Nothing moved on its behalf before, so there is no loss to tell.
    EXPECT_EQ(handler.Reports(), std::vector<R>{R::Move(30, 0, 0)});
}

TEST_F(JoystickDeviceTest, ThreadThatCannotStartFailsStartAndLeavesNothingStacked) {
    CJoystickDevice* pDevice = OpenDevice();
    CRecordingHandler handler;
    SetInputThreadStarter([](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    EXPECT_FALSE(pDevice->Start(&handler));
    SetInputThreadStarter({});
    pDevice->Stop(&handler); // returns at once: there is no thread to wait for

    CRecordingHandler next;
    ASSERT_TRUE(pDevice->Start(&next)) << "a later Start tries again";
    joystick.SetAxes(7, 0, 0);
    ASSERT_TRUE(next.WaitFor(1));
    pDevice->Stop(&next);
    pDevice->Release();
    EXPECT_TRUE(handler.Reports().empty());
    EXPECT_EQ(next.Reports(), std::vector<R>{R::Move(7, 0, 0)});
}

TEST_F(JoystickDeviceTest, ResumedHandlerHearsNothingUntilNoButtonIsHeld) {
    CJoystickDevice* pDevice = OpenDevice();
    CRecordingHandler component, capture;
    pDevice->Start(&component);
    CJoystickDevice* pCaptureRef = GetExistingJoystickDevice();
    pCaptureRef->Start(&capture);
    joystick.SetButton(3, true); // the press that ends the capture
    ASSERT_TRUE(capture.WaitFor(1));
    pCaptureRef->Stop(&capture);
    pCaptureRef->Release();

    // Still held: neither the button nor a stick twitch reaches the resumed handler.
    const int nWakeUps = joystick.WakeUps();
    joystick.SetAxes(60, 0, 0);
    joystick.SetButton(5, true);
    joystick.SetButton(5, false);
    for (int i = 0; i < 100 && joystick.WakeUps() < nWakeUps + 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(joystick.WaitForSleeper());
    EXPECT_TRUE(component.Reports().empty());
    joystick.SetButton(3, false); // let go: control is back
    ASSERT_TRUE(component.WaitFor(1));
    joystick.SetButton(3, true); // and a new press is a press
    ASSERT_TRUE(component.WaitFor(2));
    pDevice->Stop(&component);
    pDevice->Release();
    EXPECT_EQ(component.Reports(), (std::vector<R>{R::Move(60, 0, 0), R::Press(3)}));
}

class GetJoystickDeviceTest : public JoystickDeviceTest {};

TEST_F(GetJoystickDeviceTest, NoControllerGivesNullAndALaterCallTriesAgain) {
    joystick.SetAttached(false);
    EXPECT_EQ(GetJoystickDevice(1), nullptr);
    EXPECT_EQ(GetExistingJoystickDevice(), nullptr);

    joystick.SetAttached(true);
    CJoystickDevice* pDevice = GetJoystickDevice(2);
    ASSERT_NE(pDevice, nullptr);
    EXPECT_EQ(joystick.OpenedWindow(), 2u);
    pDevice->Release();
}

TEST_F(GetJoystickDeviceTest, SecondCallSharesTheDeviceAndKeepsTheFirstWindow) {
    joystick.SetButtonCount(12);
    CJoystickDevice* pFirst = GetJoystickDevice(0x100);
    CJoystickDevice* pSecond = GetJoystickDevice(0x200);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pSecond, pFirst);
    EXPECT_EQ(pFirst->ButtonCount(), 12u);
    EXPECT_EQ(joystick.OpenedWindow(), 0x100u);
    EXPECT_EQ(joystick.OpenCount(), 1);

    pFirst->Release();
    EXPECT_EQ(GetExistingJoystickDevice(), pSecond); // still held once, plus this one
    pSecond->Release();
    pSecond->Release();
    EXPECT_EQ(GetExistingJoystickDevice(), nullptr);

    CJoystickDevice* pAgain = GetJoystickDevice(0x300);
    EXPECT_EQ(joystick.OpenCount(), 2);
    EXPECT_EQ(joystick.OpenedWindow(), 0x300u);
    pAgain->Release();
}

TEST_F(GetJoystickDeviceTest, BackendThatCannotStartGivesNull) {
    SetJoystickBackendFactory(
        []() -> std::unique_ptr<IJoystickBackend> { throw std::runtime_error("no API"); });
    EXPECT_EQ(GetJoystickDevice(1), nullptr);
    SetJoystickBackendFactory([] { return std::unique_ptr<IJoystickBackend>(); });
    EXPECT_EQ(GetJoystickDevice(1), nullptr);
    EXPECT_EQ(GetExistingJoystickDevice(), nullptr);
}

} // namespace
