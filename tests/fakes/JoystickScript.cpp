// Joystick script format, one step per line:
//
//   +SECONDS ACTION [ARGUMENTS]      # comment
//
// SECONDS is the pause before the step, counted from the previous step (the first step from
// the moment the product acquires the controller), a decimal number such as 0.5 or +1.25;
// the "+" is optional. ACTION is one of
//   axes X Y Z [RZ]   stick and zoom axes in the product's units (-100..100); RZ defaults to 0
//   press N           button N (0-based) goes down
//   release N         button N goes up
//   notify            a change the product does not read (a hat): the state is read again
//   lost              the controller is unplugged
//   back              the controller is plugged in again
// "#" starts a comment; blank lines are ignored. A malformed line is skipped and reported.
#include "JoystickScript.h"

#include <cmath>
#include <sstream>

namespace {

constexpr double kMaxDelaySeconds = 3600;
constexpr int kMaxButton = 127;

bool ReadDelay(const std::string& token, int& nDelayMs) {
    std::istringstream in(token[0] == '+' ? token.substr(1) : token);
    double seconds = 0;
    if (!(in >> seconds) || !in.eof() || !std::isfinite(seconds) || seconds < 0 ||
        seconds > kMaxDelaySeconds)
        return false;
    nDelayMs = static_cast<int>(std::lround(seconds * 1000));
    return true;
}

// Reads exactly the integers asked for (the optional ones may be missing), nothing after.
bool ReadInts(std::istringstream& in, int* const values[], int nRequired, int nOptional) {
    for (int i = 0; i < nRequired + nOptional; ++i) {
        std::string token;
        if (!(in >> token))
            return i >= nRequired;
        std::istringstream number(token);
        if (!(number >> *values[i]) || !number.eof())
            return false;
    }
    std::string rest;
    return !(in >> rest);
}

std::string ParseLine(const std::string& line, JoystickScriptStep& step, bool& bEmpty) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::string delay, action;
    bEmpty = !(in >> delay);
    if (bEmpty)
        return "";
    if (!ReadDelay(delay, step.nDelayMs))
        return "bad pause \"" + delay + "\"";
    if (!(in >> action))
        return "no action";
    if (action == "axes") {
        step.action = JoystickScriptStep::Axes;
        int* const values[] = {&step.nX, &step.nY, &step.nZ, &step.nRz};
        if (!ReadInts(in, values, 3, 1))
            return "axes needs 3 or 4 integers";
        return "";
    }
    if (action == "press" || action == "release") {
        step.action = action == "press" ? JoystickScriptStep::Press : JoystickScriptStep::Release;
        int* const values[] = {&step.nButton};
        if (!ReadInts(in, values, 1, 0) || step.nButton < 0 || step.nButton > kMaxButton)
            return action + " needs a button number from 0 to 127";
        return "";
    }
    const struct {
        const char* name;
        JoystickScriptStep::Action action;
    } bare[] = {{"notify", JoystickScriptStep::Notify},
                {"lost", JoystickScriptStep::Lost},
                {"back", JoystickScriptStep::Back}};
    for (const auto& b : bare) {
        if (action == b.name) {
            step.action = b.action;
            std::string rest;
            return in >> rest ? action + " takes no arguments" : "";
        }
    }
    return "unknown action \"" + action + "\"";
}

} // namespace

JoystickScript ParseJoystickScript(std::istream& text) {
    JoystickScript script;
    std::string line;
    for (int nLine = 1; std::getline(text, line); ++nLine) {
        JoystickScriptStep step;
        bool bEmpty = false;
        const std::string error = ParseLine(line, step, bEmpty);
        if (!error.empty())
            script.errors.push_back("line " + std::to_string(nLine) + ": " + error);
        else if (!bEmpty)
            script.steps.push_back(step);
    }
    return script;
}

std::string DescribeStep(const JoystickScriptStep& step) {
    switch (step.action) {
    case JoystickScriptStep::Axes:
        return "axes X " + std::to_string(step.nX) + " Y " + std::to_string(step.nY) + " Z " +
               std::to_string(step.nZ) + " RZ " + std::to_string(step.nRz);
    case JoystickScriptStep::Press:
        return "press button " + std::to_string(step.nButton);
    case JoystickScriptStep::Release:
        return "release button " + std::to_string(step.nButton);
    case JoystickScriptStep::Notify:
        return "notify (hat)";
    case JoystickScriptStep::Lost:
        return "controller lost";
    case JoystickScriptStep::Back:
        return "controller back";
    }
    return "";
}
