/*
 * Implements the button entry's ownership: each constructor builds its own payload, copies clone
 * it, moves hand it over and reset the source to an empty entry, and the accessors refuse to hand
 * out a payload of the wrong kind.
 */
#include "params/ButtonAction.h"

#include <utility>

namespace {

[[noreturn]] void ThrowWrongKind(const char* pszWanted) {
    throw CParamError(ParamErrc::kBindFailed,
                      std::string("the button holds no ") + pszWanted + " entry");
}

} // namespace

ButtonAction::ButtonAction(const CameraParams& camera)
    : m_kind(ButtonActionKind::kCamera), m_brand(camera.brand),
      m_pCamera(CreateCameraBehaviour(camera.brand, camera)) {
    // A failed build throws the integer -1, which CButtonTable::BindCameras turns into kFailed.
    if (!m_pCamera)
        throw -1;
}

ButtonAction::ButtonAction(const ScriptParams& script)
    : m_kind(ButtonActionKind::kScript), m_pScript(std::make_unique<ScriptParams>(script)) {}

ButtonAction ButtonAction::Mark(ButtonActionKind kind) {
    ButtonAction mark;
    mark.m_kind = kind;
    return mark;
}

ButtonAction::ButtonAction(const ButtonAction& other)
    : m_kind(other.m_kind), m_brand(other.m_brand) {
    if (m_kind == ButtonActionKind::kCamera) {
        // Relies on a camera entry always holding a camera, which moving preserves by resetting
        // the source's kind to None.
        m_pCamera = CloneCameraBehaviour(m_brand, *other.m_pCamera);
        if (!m_pCamera)
            throw -1;
    } else if (m_kind == ButtonActionKind::kScript) {
        m_pScript = std::make_unique<ScriptParams>(*other.m_pScript);
    }
}

ButtonAction& ButtonAction::operator=(const ButtonAction& other) {
    // Building the copy first and then move-assigning leaves *this unchanged if cloning throws;
    // the old payload is freed only once the copy exists.
    if (this != &other)
        *this = ButtonAction(other);
    return *this;
}

ButtonAction::ButtonAction(ButtonAction&& other) noexcept
    : m_kind(std::exchange(other.m_kind, ButtonActionKind::kNone)),
      m_brand(std::exchange(other.m_brand, -1)), m_pCamera(std::move(other.m_pCamera)),
      m_pScript(std::move(other.m_pScript)) {}

ButtonAction& ButtonAction::operator=(ButtonAction&& other) noexcept {
    if (this != &other) {
        m_kind = std::exchange(other.m_kind, ButtonActionKind::kNone);
        m_brand = std::exchange(other.m_brand, -1);
        // Assigning both pointers frees whatever this entry held, even when the incoming entry is
        // of another kind and brings a null pointer.
        m_pCamera = std::move(other.m_pCamera);
        m_pScript = std::move(other.m_pScript);
    }
    return *this;
}

ButtonAction::~ButtonAction() = default;

CCameraBehaviour& ButtonAction::Camera() const {
    if (m_kind != ButtonActionKind::kCamera)
        ThrowWrongKind("camera");
    return *m_pCamera;
}

const ScriptParams& ButtonAction::Script() const {
    if (m_kind != ButtonActionKind::kScript)
        ThrowWrongKind("script");
    return *m_pScript;
}
