/*
 * Implements the table as a vector of entries sized once at construction; every binding goes
 * through Place, which moves an overwritten payload into m_retired before storing the new entry,
 * so payloads are freed only with the table.
 */
#include "params/ButtonTable.h"

#include <stdexcept>

CButtonTable::CButtonTable(int nButtons)
    : m_entries(static_cast<std::size_t>(nButtons > 0 ? nButtons : 0)) {}

const ButtonAction& CButtonTable::Entry(int nButton) const {
    if (!Contains(nButton))
        throw std::out_of_range("no such joystick button");
    return m_entries[static_cast<std::size_t>(nButton)];
}

const ButtonAction* CButtonTable::Find(int nButton) const {
    return Contains(nButton) ? &m_entries[static_cast<std::size_t>(nButton)] : nullptr;
}

void CButtonTable::Place(int nButton, ButtonAction&& entry) {
    // No bounds check here: every caller tests Contains first. A slot without payload (None, or a
    // rec or detect mark) is simply overwritten.
    ButtonAction& slot = m_entries[static_cast<std::size_t>(nButton)];
    if (slot.HasPayload())
        m_retired.push_back(std::move(slot));
    slot = std::move(entry);
}

BindResult CButtonTable::BindCameras(const std::vector<CameraParams>& cameras) {
    if (cameras.empty())
        return BindResult::kEmpty;
    for (const CameraParams& camera : cameras) {
        if (!Contains(camera.nButton))
            continue;
        try {
            // Only the integer -1 aborts, and cameras placed before it stay bound; any other
            // integer skips just this camera, and other exception types propagate.
            Place(camera.nButton, ButtonAction(camera));
        } catch (int error) {
            if (error == -1)
                return BindResult::kFailed;
        }
    }
    return BindResult::kOk;
}

BindResult CButtonTable::BindScripts(const std::vector<ScriptParams>& scripts) {
    if (scripts.empty())
        return BindResult::kEmpty;
    for (const ScriptParams& script : scripts) {
        if (Contains(script.nButton))
            Place(script.nButton, ButtonAction(script));
    }
    return BindResult::kOk;
}

void CButtonTable::BindRec(int nButton) {
    if (Contains(nButton))
        Place(nButton, ButtonAction::Mark(ButtonActionKind::kRec));
}

void CButtonTable::BindDetect(int nButton) {
    if (Contains(nButton))
        Place(nButton, ButtonAction::Mark(ButtonActionKind::kDetect));
}

CCameraBehaviour& CButtonTable::CameraAt(int nButton) const {
    const ButtonAction* pEntry = Find(nButton);
    if (!pEntry || pEntry->Kind() != ButtonActionKind::kCamera)
        throw CParamError(ParamErrc::kBindFailed,
                          "no camera could be made for button " + std::to_string(nButton));
    return pEntry->Camera();
}
