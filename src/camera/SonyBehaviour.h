#pragma once
// SONY: one of eight directions with a speed from the stick's deflection, and a zoom
// direction at a fixed speed.

#include "camera/HttpCameraBehaviour.h"

class CSonyBehaviour : public CHttpCameraBehaviour {
public:
    explicit CSonyBehaviour(const CameraParams& params);
    CSonyBehaviour(const CSonyBehaviour& source) = default;

    int Move(int nPan, int nTilt, int nZoom) override;

protected:
    std::string PresetPath(int nPreset) const override;
};
