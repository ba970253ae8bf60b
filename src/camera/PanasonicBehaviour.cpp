/*
 * Turns each nonzero axis of a move into one Direction request, in the order pan, tilt, zoom,
 * using only its sign. Presets use the same request path with a preset operation.
 */
#include "camera/PanasonicBehaviour.h"

namespace {

const char kDirectionPath[] = "/nphControlCamera?Direction=";

} // namespace

CPanasonicBehaviour::CPanasonicBehaviour(const CameraParams& params)
    : CHttpCameraBehaviour(params, "Close") {}

int CPanasonicBehaviour::Move(int nPan, int nTilt, int nZoom) {
    const struct {
        int nValue;
        const char* pszPositive;
        const char* pszNegative;
    } kSteps[] = {
        {nPan, "PanRight", "PanLeft"},
        {nTilt, "TiltDown", "TiltUp"}, // stick forward is negative tilt
        {nZoom, "ZoomTele", "ZoomWide"},
    };
    for (const auto& step : kSteps) {
        // Move(0, 0, 0) sends no request and returns 0.
        if (step.nValue == 0)
            continue;
        // The first failed request ends the move with -1, and the axes after it are not sent.
        if (SendPath(std::string(kDirectionPath) +
                     (step.nValue > 0 ? step.pszPositive : step.pszNegative)) != 0)
            return -1;
    }
    return 0;
}

std::string CPanasonicBehaviour::PresetPath(int nPreset) const {
    return std::string(kDirectionPath) +
           "Preset&PresetOperation=Move&Data=" + std::to_string(nPreset);
}
