#pragma once
// The bound presets of every camera_id from one pass over the preset lists. Asking the engine
// "//joystick/camera_preset_list[camera_id=N]/preset[jbutton_number!='']" for each of
// thousands of cameras scans the whole document each time; this index reads each list
// once, applies XPath's numeric equality itself and gives the same nodes in the same
// (document) order, also when a list is nested inside another one's subtree.

#include "params/XmlDocument.h"

#include <unordered_map>

class CPresetIndex {
public:
    explicit CPresetIndex(const CXmlDocument& dom);

    // The selected preset elements of the lists whose camera_id equals cameraId, in
    // document order (empty when there are none).
    const CXmlNodeList& BoundPresets(int cameraId) const;

private:
    std::unordered_map<int, CXmlNodeList> m_presetsById;
};
