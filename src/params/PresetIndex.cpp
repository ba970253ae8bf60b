#include "params/PresetIndex.h"
#include "params/XPathNumber.h"

#include <cmath>
#include <limits>

CPresetIndex::CPresetIndex(const CXmlDocument& dom) {
    if (dom.SelectSingleNode("//joystick/camera_preset_list[ancestor::camera_preset_list]")) {
        m_bNested = true;
        return;
    }
    m_lists = dom.SelectNodes("//joystick/camera_preset_list");
    for (std::size_t i = 0; i < m_lists.size(); ++i) {
        // "camera_id=N" holds when any camera_id child's number equals N.
        for (const CXmlNode& id : m_lists[i].SelectNodes("camera_id")) {
            const double value = XPathNumber(id.Text());
            if (!(value >= std::numeric_limits<int>::min() &&
                  value <= std::numeric_limits<int>::max()) ||
                value != std::floor(value))
                continue;
            std::vector<std::size_t>& lists = m_listsById[static_cast<int>(value)];
            if (lists.empty() || lists.back() != i)
                lists.push_back(i);
        }
    }
}

std::optional<CXmlNodeList> CPresetIndex::BoundPresets(int cameraId) const {
    if (m_bNested)
        return std::nullopt;
    CXmlNodeList presets;
    auto found = m_listsById.find(cameraId);
    if (found == m_listsById.end())
        return presets;
    for (std::size_t i : found->second) {
        CXmlNodeList bound = m_lists[i].SelectNodes("preset[jbutton_number!='']");
        presets.insert(presets.end(), bound.begin(), bound.end());
    }
    return presets;
}
