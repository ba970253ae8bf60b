#pragma once
// PANASONIC: one single step per moved axis, only the signs count; no stop request.

#include "camera/HttpCameraBehaviour.h"

class CPanasonicBehaviour : public CHttpCameraBehaviour {
public:
    explicit CPanasonicBehaviour(const CameraParams& params);
    CPanasonicBehaviour(const CPanasonicBehaviour& source) = default;

    int Move(int nPan, int nTilt, int nZoom) override;

protected:
    std::string PresetPath(int nPreset) const override;
};
