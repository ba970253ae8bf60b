#pragma once
#include <windows.h>

// Replays the script named by RZ_FAKE_JOYSTICK_SCRIPT, once per process, from the first
// acquisition made while that variable is set; does nothing without it.
void StartScriptReplayIfAsked();

// TRUE when no replay was asked for or it has finished within the time.
BOOL WaitForScriptReplay(DWORD dwMilliseconds);
