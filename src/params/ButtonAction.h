#pragma once
// One entry of the button table: what a joystick button does, with the camera behaviour or
// script record it acts on. An entry owns its payload; copies get their own payload (a
// camera copy is made with CloneCameraBehaviour and sends nothing). Assigning over an entry
// frees the payload it held: the button table, which must keep every behaviour it ever
// held alive, retires an entry before overwriting it (ButtonTable.h).

#include "camera/CameraBehaviour.h"
#include "params/ParamError.h"
#include "params/ParamRecords.h"

#include <memory>

enum class ButtonActionKind : int {
    kNone = 0,   // offered to the current camera as a preset button
    kRec = 1,    // OnRec
    kDetect = 2, // OnDetect
    kCamera = 3, // makes its camera current, OnCameraChange
    kScript = 4, // OnScript
};

class ButtonAction {
public:
    ButtonAction() = default; // kind None, no payload, brand -1
    // Builds the camera's behaviour (it sends nothing yet). Throws the integer -1 when no
    // behaviour is made, 125 when the socket layer cannot start.
    explicit ButtonAction(const CameraParams& camera);
    explicit ButtonAction(const ScriptParams& script);
    static ButtonAction Mark(ButtonActionKind kind); // kRec or kDetect

    ButtonAction(const ButtonAction& other);
    ButtonAction& operator=(const ButtonAction& other);
    // The source is left an empty entry (kind None, no payload, brand -1), never a camera or
    // script entry without its payload.
    ButtonAction(ButtonAction&& other) noexcept;
    ButtonAction& operator=(ButtonAction&& other) noexcept;
    ~ButtonAction();

    ButtonActionKind Kind() const { return m_kind; }
    CameraBrand Brand() const { return m_brand; } // -1 unless kCamera

    // Throw CParamError (kBindFailed) for any other kind.
    CCameraBehaviour& Camera() const;
    const ScriptParams& Script() const;

    bool HasPayload() const { return m_pCamera || m_pScript; }

private:
    ButtonActionKind m_kind = ButtonActionKind::kNone;
    CameraBrand m_brand = -1;
    std::unique_ptr<CCameraBehaviour> m_pCamera;
    std::unique_ptr<ScriptParams> m_pScript;
};
