#pragma once
// The switch button of every camera identifier, read in one pass over the camera list.
// Whether a preset group is shown depends on
// "//joystick/camera_switch_list/camera[camera_id=N]/jbutton_number"; asking the engine that
// once per group scans the whole document each time, which takes seconds on a large site.
// This index applies XPath's numeric equality itself and gives the node the query's first
// match would be.

#include "params/XmlDocument.h"

#include <unordered_map>

class CCameraSwitchButtons {
public:
    explicit CCameraSwitchButtons(const CXmlDocument& document);

    // The first jbutton_number, in document order, of the cameras whose camera_id equals
    // cameraId; a null node when there is none. Stays right while button texts change:
    // it keeps elements, not their texts.
    CXmlNode ButtonOf(int cameraId) const;

private:
    const CXmlDocument& m_document;
    std::unordered_map<int, CXmlNode> m_buttons;
    // A camera inside another one: the first match in document order may then be the inner
    // camera's button, which a walk over the cameras cannot promise; the engine answers.
    bool m_bNested = false;
};
