#pragma once
// JVC: one request with signed pan, tilt and zoom; the motion speeds are set once, by a
// request just before the camera's first command.

#include "camera/HttpCameraBehaviour.h"

class CJVCBehaviour : public CHttpCameraBehaviour {
public:
    // Sends nothing: the speed request goes just before the first command (and before each
    // command until the camera has answered it).
    explicit CJVCBehaviour(const CameraParams& params);
    // A copy sends nothing either, and owes the speed request when its source still does.
    CJVCBehaviour(const CJVCBehaviour& source) = default;

    int Move(int nPan, int nTilt, int nZoom) override;

protected:
    std::string PresetPath(int nPreset) const override;
};
