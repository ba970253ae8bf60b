#include "camera/JVCBehaviour.h"

CJVCBehaviour::CJVCBehaviour(const CameraParams& params) : CHttpCameraBehaviour(params, "close") {
    SendFirst("/api/param?camera.motion.pan.speed=100&camera.motion.tilt.speed=100");
}

int CJVCBehaviour::Move(int nPan, int nTilt, int nZoom) {
    // The tilt goes as the stick reports it: forward is negative for this brand.
    return SendPath("/api/param?camera.motion.pan=" + SignedDecimal(nPan) + "&camera.motion.tilt=" +
                    SignedDecimal(nTilt) + "&camera.motion.zoom=" + SignedDecimal(nZoom));
}

std::string CJVCBehaviour::PresetPath(int nPreset) const {
    return "/api/param?camera.position(" + std::to_string(nPreset) + ").status=goto";
}
