#pragma once
// Equality of the shared camera records, for comparing read results in tests.

#include "camera/CameraParams.h"

#include <ostream>

inline bool operator==(const PresetBinding& a, const PresetBinding& b) {
    return a.nPreset == b.nPreset && a.nButton == b.nButton;
}

inline std::ostream& operator<<(std::ostream& out, const PresetBinding& preset) {
    return out << "{preset " << preset.nPreset << ", button " << preset.nButton << "}";
}
