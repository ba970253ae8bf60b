#pragma once
// JVC: one request with signed pan, tilt and zoom; the motion speeds are set once when the
// behaviour is built from the document.

#include "camera/HttpCameraBehaviour.h"

class CJVCBehaviour : public CHttpCameraBehaviour {
public:
    // Sends the speed request; the behaviour is built whether or not the camera answers.
    explicit CJVCBehaviour(const CameraParams& params);
    // A copy sends nothing.
    CJVCBehaviour(const CJVCBehaviour& source) = default;

    int Move(int nPan, int nTilt, int nZoom) override;

protected:
    std::string PresetPath(int nPreset) const override;
};
