// The replay thread of the stand-in joystick. Each step it performs is printed as one line,
//   HH:MM:SS.mmm joystick: press button 3
// with the local wall-clock time, to the file named by RZ_FAKE_JOYSTICK_LOG (appended) or
// else to stderr, so that the demo can merge it into its timeline.
#include "FakeScriptReplay.h"

#include "FakeDirectInput.h"
#include "JoystickScript.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

// This is 0 until the first StartScriptReplayIfAsked with the variable set claims it by
// compare-exchange. Later calls see 1 and return, so a process runs at most one replay thread.
LONG g_nStarted = 0;
// Manual-reset, so once a replay has finished, every later wait succeeds at once.
HANDLE g_hFinished = CreateEventW(nullptr, TRUE, FALSE, nullptr);

std::string Environment(const char* pszName) {
    char value[MAX_PATH * 2];
    const DWORD n = GetEnvironmentVariableA(pszName, value, sizeof(value));
    // GetEnvironmentVariableA returns 0 when the variable is unset, and the needed size when the
    // value does not fit. Both cases yield an empty string, so an overlong path counts as no
    // script.
    return n > 0 && n < sizeof(value) ? std::string(value, n) : std::string();
}

class CTimeline {
public:
    CTimeline() {
        const std::string path = Environment("RZ_FAKE_JOYSTICK_LOG");
        if (!path.empty())
            m_pFile = std::fopen(path.c_str(), "a");
    }
    ~CTimeline() {
        if (m_pFile)
            std::fclose(m_pFile);
    }
    void Print(const std::string& text) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        FILE* pOut = m_pFile ? m_pFile : stderr;
        std::fprintf(pOut, "%02u:%02u:%02u.%03u joystick: %s\n", now.wHour, now.wMinute,
                     now.wSecond, now.wMilliseconds, text.c_str());
        // Flushing each line lets the demo merge the output while the replay is still running.
        std::fflush(pOut);
    }

private:
    FILE* m_pFile = nullptr;
};

void Perform(const JoystickScriptStep& step) {
    switch (step.action) {
    case JoystickScriptStep::Axes:
        FakeDI_SetAxes(step.nX, step.nY, step.nZ, step.nRz);
        break;
    case JoystickScriptStep::Press:
    case JoystickScriptStep::Release:
        FakeDI_SetButton(static_cast<DWORD>(step.nButton),
                         step.action == JoystickScriptStep::Press);
        break;
    case JoystickScriptStep::Notify:
        FakeDI_Notify();
        break;
    case JoystickScriptStep::Lost:
    case JoystickScriptStep::Back:
        FakeDI_SetLost(step.action == JoystickScriptStep::Lost);
        break;
    }
}

void Replay(const std::string& path) {
    CTimeline timeline;
    std::ifstream file(path);
    if (!file) {
        timeline.Print("cannot read script " + path);
        return;
    }
    const JoystickScript script = ParseJoystickScript(file);
    for (const std::string& error : script.errors)
        timeline.Print("script " + path + ", " + error + " (skipped)");
    for (const JoystickScriptStep& step : script.steps) {
        // Each delay counts from the previous step, so sleeping before each step adds up the
        // pauses. The first delay counts from the start of the replay.
        Sleep(static_cast<DWORD>(step.nDelayMs));
        Perform(step);
        timeline.Print(DescribeStep(step));
    }
}

} // namespace

void StartScriptReplayIfAsked() {
    const std::string path = Environment("RZ_FAKE_JOYSTICK_SCRIPT");
    if (path.empty() || InterlockedCompareExchange(&g_nStarted, 1, 0) != 0)
        return;
    // The path is captured by value because the detached thread outlives this call. The event is
    // set even when the script cannot be read, so waiters are released.
    std::thread([path] {
        Replay(path);
        SetEvent(g_hFinished);
    }).detach();
}

BOOL WaitForScriptReplay(DWORD dwMilliseconds) {
    // This returns TRUE at once only when nothing has started and the variable is unset. With the
    // variable set but no acquisition yet, it waits on the event.
    if (g_nStarted == 0 && Environment("RZ_FAKE_JOYSTICK_SCRIPT").empty())
        return TRUE;
    return WaitForSingleObject(g_hFinished, dwMilliseconds) == WAIT_OBJECT_0;
}
