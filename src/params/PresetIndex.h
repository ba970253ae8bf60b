#pragma once
// The bound presets of every camera from one pass over the preset lists. Asking the engine
// "//joystick/camera_preset_list[camera_id=N]/preset[jbutton_number!='']" for each of
// thousands of cameras scans the whole document each time; this index reads each list
// once and applies XPath's numeric equality itself, giving the same nodes in the same order.

#include "params/XmlDocument.h"

#include <optional>
#include <unordered_map>
#include <vector>

class CPresetIndex {
public:
    explicit CPresetIndex(const CXmlDocument& dom);

    // The selected preset elements for the camera, in document order; nullopt when the
    // document is shaped so that the index cannot promise document order (a preset list
    // nested inside another): the caller then asks the engine.
    std::optional<CXmlNodeList> BoundPresets(int cameraId) const;

private:
    CXmlNodeList m_lists; // every preset list, document order
    std::unordered_map<int, std::vector<std::size_t>> m_listsById; // id -> indexes into m_lists
    bool m_bNested = false;
};
