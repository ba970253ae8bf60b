#pragma once
// Where the component's time between a stick change and the request's arrival goes, stage by
// stage, measured on the code the DLL is built from (linked into the benchmark) with the
// stand-in DirectInput and a loopback camera. Each stage is timed on its own.

#include "FakeDirectInput.h"

#include <cstdint>

struct StageFigures {
    // Input side, on the input thread of a device made here: the notification's wake-up,
    // the state read, the decode and dispatch up to the camera's Move.
    double wakeUp, stateRead, dispatch;
    // Camera side, one request's socket on its own: making it ready, connecting, the send
    // call, and from there to the request's arrival on the camera's thread.
    double socketSetUp, connect, send, delivery;
};

// Medians in microseconds over nSamples of each, spaced nSpacingMs apart. hWnd is the window
// DirectInput's exclusive access is bound to; no other device may be open on the stand-in.
StageFigures MeasureStages(const FakeDirectInput::Control& fake, std::uintptr_t hWnd, int nSamples,
                           int nSpacingMs);
