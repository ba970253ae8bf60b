#pragma once
// The camera record read from the parameter document, from which a behaviour is built.

#include <initializer_list>
#include <memory>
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

// The bound presets of one camera_id, never changed once built. Cameras that share an id
// share one list (a site may give thousands of cameras one id, each answering every preset
// of it), so a copy costs a reference, not the presets.
class PresetList {
public:
    PresetList() = default;
    PresetList(std::vector<PresetBinding> bindings)
        : m_pBindings(std::make_shared<const std::vector<PresetBinding>>(std::move(bindings))) {}
    PresetList(std::initializer_list<PresetBinding> bindings)
        : PresetList(std::vector<PresetBinding>(bindings)) {}

    const std::vector<PresetBinding>& Bindings() const {
        static const std::vector<PresetBinding> none;
        return m_pBindings ? *m_pBindings : none;
    }
    std::vector<PresetBinding>::const_iterator begin() const { return Bindings().begin(); }
    std::vector<PresetBinding>::const_iterator end() const { return Bindings().end(); }
    bool empty() const { return Bindings().empty(); }
    // Whether both are the one list, not two equal ones.
    bool IsSameList(const PresetList& other) const { return m_pBindings == other.m_pBindings; }

private:
    std::shared_ptr<const std::vector<PresetBinding>> m_pBindings;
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
    PresetList presets;
};
