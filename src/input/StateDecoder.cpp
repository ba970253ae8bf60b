/*
 * Turns one state record into the single report a handler gets, and a held button takes precedence
 * over the axes.
 */
#include "input/StateDecoder.h"

#include <algorithm>

int LowestPressedButton(const JoystickState& state, unsigned nButtons) {
    const unsigned nExamined = std::min(nButtons, JoystickState::kMaxButtons);
    for (unsigned i = 0; i < nExamined; ++i) {
        if (state.rgbButtons[i] & JoystickState::kPressed)
            return static_cast<int>(i);
    }
    return -1;
}

void ReportState(const JoystickState& state, unsigned nButtons, CInputProcessor& handler) {
    const int nButton = LowestPressedButton(state, nButtons);
    // Zoom is the sum of the two zoom axes: lZ 100 and lRz -40 report 60.
    if (nButton >= 0)
        handler.ProcessButton(nButton);
    else
        handler.ProcessAxes(state.lX, state.lY, state.lZ + state.lRz);
}
