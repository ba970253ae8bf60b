#pragma once
// The button table: entry i says what joystick button i does. Built once from the document
// (cameras, then scripts, then rec, then detect; on a shared button the last writer wins)
// and not changed afterwards.
//
// Decisions where the document leaves a choice:
// - A binding to a button the device does not have (negative, or not below the button
//   count) is ignored: the button can never be pressed, and a document shared by desks with
//   different joysticks still works. Such a camera's behaviour is not even built, so it
//   sends nothing.
// - Ownership: an entry that a later binding overwrites is not destroyed but retired into
//   the table, so a behaviour once placed stays alive as long as the table — whatever was
//   made current from it stays valid — and everything is freed with the table.

#include "params/ButtonAction.h"

#include <vector>

enum class BindResult {
    kOk,
    kEmpty,  // nothing to bind
    kFailed, // a behaviour could not be made (the integer -1): the load must fail
};

class CButtonTable {
public:
    explicit CButtonTable(int nButtons = 0);
    CButtonTable(CButtonTable&&) noexcept = default;
    CButtonTable& operator=(CButtonTable&&) noexcept = default;

    int Size() const { return static_cast<int>(m_entries.size()); }
    bool Contains(int nButton) const { return nButton >= 0 && nButton < Size(); }
    // The entry of a button inside the table; throws std::out_of_range otherwise.
    const ButtonAction& Entry(int nButton) const;
    // The entry of a button, or nullptr when the table has none.
    const ButtonAction* Find(int nButton) const;

    // A camera whose behaviour cannot start its socket layer (any integer but -1) is left
    // out and the others are still bound.
    BindResult BindCameras(const std::vector<CameraParams>& cameras);
    BindResult BindScripts(const std::vector<ScriptParams>& scripts); // kOk or kEmpty
    void BindRec(int nButton);                                        // -1: unbound
    void BindDetect(int nButton);                                     // -1: unbound

    // The behaviour of the Camera entry at nButton; throws CParamError (kBindFailed) when that
    // entry is not a camera or the button is outside.
    CCameraBehaviour& CameraAt(int nButton) const;

private:
    void Place(int nButton, ButtonAction&& entry);

    std::vector<ButtonAction> m_entries;
    std::vector<ButtonAction> m_retired; // overwritten entries, kept alive with the table
};
