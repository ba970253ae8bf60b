#pragma once
// The camera record read from the parameter document, from which a behaviour is built.

#include <string>
#include <vector>

// Brand kind of a camera: which command set its behaviour speaks.
using CameraBrand = int;
enum : CameraBrand {
    kBrandAxis = 1,
    kBrandPanasonic = 2,
    kBrandPanasonicIPro = 3,
    kBrandSony = 4,
    kBrandJvc = 5,
    kBrandDefault = 6, // unknown brand: a behaviour that sends nothing
};

struct PresetBinding {
    int nPreset = 0; // preset number sent to the camera
    int nButton = 0; // 0-based joystick button that recalls it
};

struct CameraParams {
    CameraBrand brand = kBrandDefault;
    int nButton = -1;
    int nChannel = 0;
    int nCameraId = 0;
    std::string strIp;          // dotted IPv4 text as the document holds it
    std::string strCredentials; // base64 of "login:password", possibly empty
    std::string strLogin;       // the same login and password, as bytes, for Digest
    std::string strPassword;
    std::vector<PresetBinding> presets;
};
