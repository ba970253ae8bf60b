#include "camera/PanasIPROBehaviour.h"

namespace {

// trunc(nValue x nPercent / 100) in integers, so that no rounding of a binary fraction
// can move a result across a whole number on any processor.
int Scaled(int nValue, int nPercent) {
    return static_cast<int>(static_cast<long long>(nValue) * nPercent / 100);
}

} // namespace

CPanasIPROBehaviour::CPanasIPROBehaviour(const CameraParams& params)
    : CHttpCameraBehaviour(params, "Close") {}

int CPanasIPROBehaviour::Move(int nPan, int nTilt, int nZoom) {
    if (SendPath("/cgi-bin/directctrl?pan=" + std::to_string(Scaled(nPan, 16)) +
                 "&tilt=" + std::to_string(Scaled(-nTilt, 16))) != 0)
        return -1;
    return SendPath("/cgi-bin/directctrl?zoom=" + std::to_string(Scaled(nZoom, 4)));
}

std::string CPanasIPROBehaviour::PresetPath(int nPreset) const {
    return "/cgi-bin/camctrl?preset=" + std::to_string(nPreset);
}
