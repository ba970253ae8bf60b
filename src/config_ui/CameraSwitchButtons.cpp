#include "config_ui/CameraSwitchButtons.h"

#include "config_ui/NodeKind.h"
#include "params/XPathNumber.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

const char kCameras[] = "//joystick/camera_switch_list/camera";

// The integer an XPath number equals, if it equals one that a camera identifier can hold.
bool AsIdentifier(double value, int& id) {
    if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) ||
        value != std::floor(value))
        return false;
    id = static_cast<int>(value);
    return true;
}

} // namespace

CCameraSwitchButtons::CCameraSwitchButtons(const CXmlDocument& document) : m_document(document) {
    if (document.SelectSingleNode(std::string(kCameras) + "[ancestor::camera]")) {
        m_bNested = true;
        return;
    }
    // Cameras come in document order and none holds another, so the first camera that
    // matches an identifier and has a button element holds the query's first match.
    for (const CXmlNode& camera : document.SelectNodes(kCameras)) {
        CXmlNode button = ChildElement(camera, "jbutton_number");
        if (!button)
            continue;
        for (const CXmlNode& idElement : ChildElements(camera, "camera_id")) {
            int id = 0;
            if (AsIdentifier(XPathNumber(idElement.Text()), id))
                m_buttons.emplace(id, button);
        }
    }
}

CXmlNode CCameraSwitchButtons::ButtonOf(int cameraId) const {
    if (m_bNested)
        return m_document.SelectSingleNode(
            std::string(kCameras) + "[camera_id=" + std::to_string(cameraId) + "]/jbutton_number");
    auto found = m_buttons.find(cameraId);
    return found == m_buttons.end() ? CXmlNode() : found->second;
}
