#include "component/JoystickDispatch.h"

#include "camera/CameraBehaviour.h"
#include "params/ParamDocument.h"
#include "params/RuntimeBinding.h"

CJoystickDispatch::CJoystickDispatch(IHostEvents& events) : m_events(events) {}

void CJoystickDispatch::Load(const CParamDocument& document, int nButtonCount) {
    RuntimeBinding binding = BindRuntimeTables(document, nButtonCount);
    m_table = std::move(binding.table);
    m_pCurrentCamera = binding.pCurrentCamera;
    m_nInitialCameraId = m_pCurrentCamera ? m_pCurrentCamera->CameraId() : 0;
    m_movingCameras.clear();
    m_bLoaded = m_pCurrentCamera != nullptr;
}

void CJoystickDispatch::Unload() {
    m_bLoaded = false;
    m_pCurrentCamera = nullptr;
    m_movingCameras.clear();
    m_table = CButtonTable();
}

int CJoystickDispatch::CurrentCameraId() const {
    return m_pCurrentCamera->CameraId();
}

void CJoystickDispatch::ReportInit() {
    m_events.OnJoystickInit(m_nInitialCameraId);
}

int CJoystickDispatch::ProcessButton(int nButton) {
    try {
        return DispatchButton(nButton);
    } catch (...) {
        // A payload that does not match its kind, or an event that could not be built:
        // the report fails, the input thread goes on.
        return -1;
    }
}

int CJoystickDispatch::DispatchButton(int nButton) {
    const ButtonAction* pAction = m_table.Find(nButton);
    if (m_pCurrentCamera == nullptr || pAction == nullptr)
        return -1;
    switch (pAction->Kind()) {
    case ButtonActionKind::kRec:
        m_events.OnRec(CurrentCameraId());
        return 0;
    case ButtonActionKind::kDetect:
        m_events.OnDetect(CurrentCameraId());
        return 0;
    case ButtonActionKind::kCamera: {
        CCameraBehaviour* pCamera = &pAction->Camera();
        if (pCamera != m_pCurrentCamera)
            StopIfMoving(m_pCurrentCamera);
        m_pCurrentCamera = pCamera;
        m_events.OnCameraChange(CurrentCameraId());
        return 0;
    }
    case ButtonActionKind::kScript: {
        const ScriptParams& script = pAction->Script();
        m_events.OnScript(script.ulScriptId, script.strName);
        return 0;
    }
    default:
        return m_pCurrentCamera->GotoPreset(nButton);
    }
}

int CJoystickDispatch::ProcessAxes(int nPan, int nTilt, int nZoom) {
    if (m_pCurrentCamera == nullptr)
        return -1;
    try {
        return Move(*m_pCurrentCamera, nPan, nTilt, nZoom);
    } catch (...) {
        return -1;
    }
}

void CJoystickDispatch::OnControllerLost() {
    StopMovingCamera();
}

void CJoystickDispatch::OnInputSuspended() {
    StopMovingCamera();
}

void CJoystickDispatch::StopMovingCamera() noexcept {
    try {
        StopIfMoving(m_pCurrentCamera);
    } catch (...) {
        // Called from the input thread and from a destructor: a request that could not even
        // be built changes nothing for them.
    }
}

int CJoystickDispatch::Move(CCameraBehaviour& camera, int nPan, int nTilt, int nZoom) {
    if (nPan == 0 && nTilt == 0 && nZoom == 0) {
        m_movingCameras.erase(&camera);
        return camera.Move(nPan, nTilt, nZoom);
    }
    // Counted as moving before the call: a movement cut short by an exception may have gone
    // out in part. A movement none of whose requests reached the camera (dead, refusing,
    // silent) moves nothing; sending such a camera a rest movement when it stops being steered
    // would only wait out the request limit again.
    const unsigned long nDeliveredBefore = camera.DeliveredRequests();
    m_movingCameras.insert(&camera);
    const int nResult = camera.Move(nPan, nTilt, nZoom);
    if (camera.DeliveredRequests() == nDeliveredBefore)
        m_movingCameras.erase(&camera);
    return nResult;
}

void CJoystickDispatch::StopIfMoving(CCameraBehaviour* pCamera) {
    if (pCamera != nullptr && m_movingCameras.count(pCamera) != 0)
        Move(*pCamera, 0, 0, 0);
}
