#pragma once
// Records read from the parameter document besides the camera ones (camera/CameraParams.h).

#include <cstdint>
#include <string>
#include <vector>

struct ScriptParams {
    int nButton = -1;
    std::uint32_t ulScriptId = 0;
    std::string strName; // UTF-8, as the host wrote it; handed back in OnScript
};

struct ActionParams {
    int nRecButton = -1;    // -1: unbound
    int nDetectButton = -1; // -1: unbound
    std::vector<ScriptParams> scripts;
};
