#pragma once
#include <istream>
#include <string>
#include <vector>

// A timed list of controller changes, replayed by the stand-in dinput8.dll for the demo.
// The text format is described in JoystickScript.cpp and README.md.
struct JoystickScriptStep {
    enum Action { Axes, Press, Release, Lost, Back, Notify };
    int nDelayMs = 0; // after the previous step (the first: after acquisition)
    Action action = Notify;
    int nX = 0, nY = 0, nZ = 0, nRz = 0; // Axes
    int nButton = 0;                     // Press, Release
};

struct JoystickScript {
    std::vector<JoystickScriptStep> steps;
    std::vector<std::string> errors; // "line N: ..." for each line skipped
};

JoystickScript ParseJoystickScript(std::istream& text);

// One readable line for the timeline, e.g. "press button 3".
std::string DescribeStep(const JoystickScriptStep& step);
