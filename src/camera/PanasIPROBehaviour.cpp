#include "camera/PanasIPROBehaviour.h"

namespace {

int Scaled(int nValue, double dFactor) {
    return static_cast<int>(nValue * dFactor);
}

} // namespace

CPanasIPROBehaviour::CPanasIPROBehaviour(const CameraParams& params)
    : CHttpCameraBehaviour(params, "Close") {}

int CPanasIPROBehaviour::Move(int nPan, int nTilt, int nZoom) {
    if (SendPath("/cgi-bin/directctrl?pan=" + std::to_string(Scaled(nPan, 0.16)) +
                 "&tilt=" + std::to_string(Scaled(-nTilt, 0.16))) != 0)
        return -1;
    return SendPath("/cgi-bin/directctrl?zoom=" + std::to_string(Scaled(nZoom, 0.04)));
}

std::string CPanasIPROBehaviour::PresetPath(int nPreset) const {
    return "/cgi-bin/camctrl?preset=" + std::to_string(nPreset);
}
