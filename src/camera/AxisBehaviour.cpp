#include "camera/AxisBehaviour.h"

CAxisBehaviour::CAxisBehaviour(const CameraParams& params)
    : CHttpCameraBehaviour(params, "Keep-Alive") {}

int CAxisBehaviour::Move(int nPan, int nTilt, int nZoom) {
    // The camera takes positive tilt as "up", the stick reports forward as negative.
    if (SendPath("/axis-cgi/com/ptz.cgi?continuouspantiltmove=" + std::to_string(nPan) + "," +
                 std::to_string(-nTilt)) != 0)
        return -1;
    return SendPath("/axis-cgi/com/ptz.cgi?continuouszoommove=" + std::to_string(nZoom));
}

std::string CAxisBehaviour::PresetPath(int nPreset) const {
    return "/axis-cgi/com/ptz.cgi?gotoserverpresetno=" + std::to_string(nPreset);
}
