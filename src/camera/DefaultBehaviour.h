#pragma once
// The behaviour of a camera of unknown brand: it never sends anything.

#include "camera/CameraBehaviour.h"

class CDefaultBehaviour : public CCameraBehaviour {
public:
    explicit CDefaultBehaviour(const CameraParams& params) : CCameraBehaviour(params) {}
    CDefaultBehaviour(const CDefaultBehaviour& source) = default;

    int Move(int, int, int) override { return -1; }
    int GotoPreset(int) override { return -1; }
};
