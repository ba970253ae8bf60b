#pragma once
// What the component does with joystick input once it runs: the button table built from
// the parameter document, the current camera, and the dispatch of buttons and axes to
// host events and camera requests. Portable; the COM object owns one, starts it on the
// device as the input thread's handler, and reports through IHostEvents (its connection
// point).
//
// Threads: Load runs on the host's thread before the input thread starts; ProcessButton,
// ProcessAxes, OnControllerLost and OnInputSuspended run on the input thread;
// StopMovingCamera runs on the host's thread after the input thread has stopped delivering
// to this object. No lock: the table does not change after Load and only one thread at a
// time touches the rest.
//
// A continuous move lasts until the camera is told to stop. So the dispatch remembers per
// camera whether the last movement it sent was at rest, and sends the camera its rest
// movement (Move(0, 0, 0)) when it stops being steered while it still moves: when another
// camera becomes current, when the controller is lost, and when joystick control ends. A
// camera that received none of its last movement's requests (unreachable, silent, refusing)
// is not moving: it is sent no rest movement, which would only cost the request limit again.

#include "component/HostEvents.h"
#include "input/InputProcessor.h"
#include "params/ButtonTable.h"

#include <atomic>
#include <unordered_set>

class CCameraBehaviour;
class CParamDocument;

class CJoystickDispatch : public CInputProcessor {
public:
    explicit CJoystickDispatch(IHostEvents& events);
    CJoystickDispatch(const CJoystickDispatch&) = delete;
    CJoystickDispatch& operator=(const CJoystickDispatch&) = delete;

    // Builds the button table (nButtonCount entries) and the current camera from a loaded
    // document. Throws on any failure of the load and then leaves the dispatch as it was.
    void Load(const CParamDocument& document, int nButtonCount);
    // Safe from any thread: the flag, not the current camera, which the input thread moves.
    bool IsLoaded() const { return m_bLoaded.load(); }
    // Back to not loaded (the input thread does not call this object).
    void Unload();

    // The camera_id of the current camera; Load has succeeded.
    int CurrentCameraId() const;
    // Fires OnJoystickInit with the camera Load made current; Load has succeeded. Safe on the
    // host's thread while the input thread already switches cameras.
    void ReportInit();

    // CInputProcessor, called by the input thread. Results as the input thread expects
    // them: 0 event fired, -1 nothing could be done, else the camera request's result.
    int ProcessButton(int nButton) override;
    int ProcessAxes(int nPan, int nTilt, int nZoom) override;
    void OnControllerLost() override;
    // The button capture took the input over: the camera must not turn unattended meanwhile.
    void OnInputSuspended() override;

    // Joystick control has ended (the input thread no longer calls this object): a current
    // camera that still moves is told to stop.
    void StopMovingCamera() noexcept;

private:
    int Move(CCameraBehaviour& camera, int nPan, int nTilt, int nZoom);
    void StopIfMoving(CCameraBehaviour* pCamera);
    int DispatchButton(int nButton);

    IHostEvents& m_events;
    CButtonTable m_table;
    CCameraBehaviour* m_pCurrentCamera = nullptr; // owned by m_table; input thread once started
    // Written by Load and Unload only, before the input thread starts or after it stopped.
    std::atomic<bool> m_bLoaded{false};
    int m_nInitialCameraId = 0;
    // Cameras whose last movement was not at rest and reached them at least in part.
    std::unordered_set<const CCameraBehaviour*> m_movingCameras;
};
