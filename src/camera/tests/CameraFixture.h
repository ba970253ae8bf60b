#pragma once
// A camera of any brand built against its own loopback camera server.

#include "camera/CameraBehaviour.h"

#include "CameraTestServer.h"
#include "LoopbackAddress.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

constexpr char kCredentials[] = "YWRtaW46MTIzNDU="; // admin:12345
const std::chrono::milliseconds kServerWait(5000);

inline CameraParams MakeParams(const std::string& strIp, std::vector<PresetBinding> presets = {}) {
    CameraParams params;
    params.strIp = strIp;
    params.strCredentials = kCredentials;
    params.nCameraId = 17;
    params.nChannel = 2;
    params.presets = std::move(presets);
    return params;
}

// The path of each request line "GET <path> HTTP/1.1" from connection nFirst on.
inline std::vector<std::string> PathsFrom(const CameraTestServer& server, std::size_t nFirst) {
    std::vector<std::string> paths;
    const std::vector<std::string> lines = server.RequestLines();
    for (std::size_t i = nFirst; i < lines.size(); ++i) {
        const std::string& strLine = lines[i];
        const std::size_t nEnd = strLine.rfind(" HTTP/1.1");
        paths.push_back(
            strLine.substr(4, nEnd == std::string::npos ? std::string::npos : nEnd - 4));
    }
    return paths;
}
