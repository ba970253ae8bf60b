#pragma once
// A handler of the joystick's input thread. Every call comes from that thread.

class CInputProcessor {
public:
    virtual ~CInputProcessor() = default;
    // The lowest-numbered held button (0-based). Result ignored by the thread.
    virtual int ProcessButton(int nButton) = 0;
    // No button held: pan (X), tilt (Y) and zoom (Z + Z rotation). Result ignored.
    virtual int ProcessAxes(int nPan, int nTilt, int nZoom) = 0;
    // The controller stopped answering (a state read failed). Called once per loss, before
    // any further report; a camera still moving on the last report must be stopped here.
    virtual void OnControllerLost() {}
    // Another handler took the input over (the button capture of the configuration dialog);
    // this one hears nothing until that one stops. Called on the input thread before the new
    // handler's first report, so a camera still moving on the last report can be stopped.
    virtual void OnInputSuspended() {}
};
