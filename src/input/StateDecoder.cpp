#include "input/StateDecoder.h"

#include <algorithm>

void ReportState(const JoystickState& state, unsigned nButtons, CInputProcessor& handler) {
    const unsigned nExamined = std::min(nButtons, JoystickState::kMaxButtons);
    for (unsigned i = 0; i < nExamined; ++i) {
        if (state.rgbButtons[i] & JoystickState::kPressed) {
            handler.ProcessButton(static_cast<int>(i));
            return;
        }
    }
    handler.ProcessAxes(state.lX, state.lY, state.lZ + state.lRz);
}
