/*
 * Builds the button table from the cameras, picks the current camera, then binds the scripts, rec
 * and detect.
 */
#include "params/RuntimeBinding.h"

RuntimeBinding BindRuntimeTables(const CParamDocument& document, int nButtonCount) {
    RuntimeBinding binding{CButtonTable(nButtonCount), nullptr};

    std::vector<CameraParams> cameras;
    document.ReadCameras(cameras);
    if (binding.table.BindCameras(cameras) == BindResult::kFailed)
        throw CParamError(ParamErrc::kBindFailed, "a camera behaviour could not be made");
    // The current camera belongs to the first camera, in document order, whose button the table
    // has. Cameras on buttons the device lacks are passed over.
    for (const CameraParams& camera : cameras) {
        if (binding.table.Contains(camera.nButton)) {
            binding.pCurrentCamera = &binding.table.CameraAt(camera.nButton);
            break;
        }
    }
    if (!binding.pCurrentCamera)
        throw CParamError(ParamErrc::kNoCamera, "no camera is bound to a button of this joystick");

    ActionParams actions;
    document.ReadActions(actions);
    // Binding these after the current camera is chosen keeps that camera current.
    binding.table.BindScripts(actions.scripts);
    binding.table.BindRec(actions.nRecButton);
    binding.table.BindDetect(actions.nDetectButton);
    return binding;
}
