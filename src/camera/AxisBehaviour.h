#pragma once
// AXIS: continuous pan/tilt and zoom speeds; the stick at rest sends zeros, which stop it.

#include "camera/HttpCameraBehaviour.h"

class CAxisBehaviour : public CHttpCameraBehaviour {
public:
    explicit CAxisBehaviour(const CameraParams& params);
    CAxisBehaviour(const CAxisBehaviour& source) = default;

    int Move(int nPan, int nTilt, int nZoom) override;

protected:
    std::string PresetPath(int nPreset) const override;
};
