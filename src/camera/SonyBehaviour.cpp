#include "camera/SonyBehaviour.h"

#include <cmath>

namespace {

const char kMovePath[] = "/command/ptzf.cgi?move=";

// a: pan, b: tilt with up positive.
const char* DirectionWord(int a, int b) {
    static const char* const kWords[3][3] = {
        // b < 0        b = 0     b > 0
        {"down-left", "left", "up-left"},    // a < 0
        {"down", nullptr, "up"},             // a = 0
        {"down-right", "right", "up-right"}, // a > 0
    };
    const int nRow = a < 0 ? 0 : (a == 0 ? 1 : 2);
    const int nColumn = b < 0 ? 0 : (b == 0 ? 1 : 2);
    return kWords[nRow][nColumn];
}

std::string PanTiltPath(int a, int b) {
    const char* pszDirection = DirectionWord(a, b);
    if (pszDirection == nullptr)
        return std::string(kMovePath) + "stop,motor";
    // Full deflection on one axis gives 24, on both 33.
    const int nSpeed =
        static_cast<int>(std::sqrt(static_cast<double>(a) * a + static_cast<double>(b) * b) * 0.24);
    return std::string(kMovePath) + pszDirection + "," + std::to_string(nSpeed);
}

std::string ZoomPath(int nZoom) {
    const char* pszZoom = nZoom > 0 ? "tele,10" : (nZoom < 0 ? "wide,10" : "stop,zoom");
    return std::string(kMovePath) + pszZoom;
}

} // namespace

CSonyBehaviour::CSonyBehaviour(const CameraParams& params)
    : CHttpCameraBehaviour(params, "Close") {}

int CSonyBehaviour::Move(int nPan, int nTilt, int nZoom) {
    if (SendPath(PanTiltPath(nPan, -nTilt)) != 0)
        return -1;
    return SendPath(ZoomPath(nZoom));
}

std::string CSonyBehaviour::PresetPath(int nPreset) const {
    return "/command/presetposition.cgi?presetcall=" + std::to_string(nPreset) + ",24";
}
