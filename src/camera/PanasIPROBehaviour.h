#pragma once
// PANASONIC I-PRO: direct pan/tilt speeds -16..16 and zoom speed -8..8, scaled from the stick.

#include "camera/HttpCameraBehaviour.h"

class CPanasIPROBehaviour : public CHttpCameraBehaviour {
public:
    explicit CPanasIPROBehaviour(const CameraParams& params);
    CPanasIPROBehaviour(const CPanasIPROBehaviour& source) = default;

    int Move(int nPan, int nTilt, int nZoom) override;

protected:
    std::string PresetPath(int nPreset) const override;
};
