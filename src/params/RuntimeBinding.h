#pragma once
// The part of Init that turns a loaded parameter document into the running state: the
// button table sized to the device and the camera that starts as current.
//
// Order: read cameras, bind them, find the current camera, read the actions, bind the
// scripts, then rec, then detect. The current camera is the one at the button of the first
// camera read whose button the device has; it is chosen before scripts and marks are bound,
// so it stays current (and alive, see CButtonTable) even if a script or mark takes its
// button. A document that leaves no camera to start with fails the load, so a running
// component always has a camera for movement, presets, rec and detect to act on.

#include "params/ButtonTable.h"
#include "params/ParamDocument.h"

struct RuntimeBinding {
    CButtonTable table;
    CCameraBehaviour* pCurrentCamera = nullptr; // owned by table; never null after a load
};

// Throws CParamError (kMissingNode, kBadNumber, kBindFailed, kNoCamera, ...); kBindFailed
// also when the first camera's behaviour could not be built (its button holds no camera).
// Behaviours built before a failure are freed with the partial table.
RuntimeBinding BindRuntimeTables(const CParamDocument& document, int nButtonCount);
