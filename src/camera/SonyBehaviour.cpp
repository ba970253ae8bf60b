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
    // trunc(|(a, b)| x 0.24), from 0 to 33. Written as x 24 / 100 because 0.24 has no exact
    // binary form: where the processor keeps extra precision (the 32-bit x87 build), full
    // deflection times 0.24 is 23.99... and would send 23 instead of 24. With 24 / 100 every
    // whole result is exact, and no other result lies near a whole number.
    const double dLength = std::sqrt(static_cast<double>(a) * a + static_cast<double>(b) * b);
    const int nSpeed = static_cast<int>(dLength * 24 / 100);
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
