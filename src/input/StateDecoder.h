#pragma once
#include "input/InputProcessor.h"
#include "input/JoystickState.h"

// Reports one state read to the handler: the lowest-numbered pressed button among the
// first nButtons (at most 128), or, with none pressed, pan, tilt and zoom (Z + Z rotation).
// No memory of earlier reads: a held button is reported again on every call.
void ReportState(const JoystickState& state, unsigned nButtons, CInputProcessor& handler);

// The lowest-numbered pressed button among the first nButtons (at most 128), -1 for none.
int LowestPressedButton(const JoystickState& state, unsigned nButtons);
