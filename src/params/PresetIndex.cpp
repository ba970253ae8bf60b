#include "params/PresetIndex.h"
#include "params/XPathNumber.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace {

// A list inside the subtree of another selected list, and the outer list's child that holds
// it: its presets come after every preset of the outer list that precedes that child (and
// after that child itself when it is a preset).
struct InnerList {
    std::size_t nList;
    CXmlNode container;
};

struct List {
    CXmlNode node;
    std::vector<int> ids;         // each camera_id value once
    std::vector<InnerList> inner; // document order
    bool bInsideAnother = false;
};

// Whether "//joystick/camera_preset_list" selects the node.
bool IsSelectedList(const CXmlNode& node) {
    if (!node.IsElement() || node.Name() != "camera_preset_list")
        return false;
    const CXmlNode parent = node.Parent();
    return parent && parent.Name() == "joystick";
}

// "camera_id=N" holds when any camera_id child's number equals N.
std::vector<int> ListIds(const CXmlNode& list) {
    std::vector<int> ids;
    for (const CXmlNode& id : list.SelectNodes("camera_id")) {
        const double value = XPathNumber(id.Text());
        if (!(value >= std::numeric_limits<int>::min() &&
              value <= std::numeric_limits<int>::max()) ||
            value != std::floor(value))
            continue;
        const int n = static_cast<int>(value);
        bool bKnown = false;
        for (int known : ids)
            bKnown = bKnown || known == n;
        if (!bKnown)
            ids.push_back(n);
    }
    return ids;
}

// Ties each list that lies inside another selected list to the nearest such list. Lists come
// in document order, so an enclosing list comes before the lists it holds.
void FindNesting(std::vector<List>& lists) {
    for (std::size_t i = 0; i < lists.size(); ++i) {
        CXmlNode child = lists[i].node;
        for (CXmlNode node = child.Parent(); node; child = node, node = node.Parent()) {
            if (!IsSelectedList(node))
                continue;
            for (std::size_t j = i; j-- > 0;) {
                if (lists[j].node == node) {
                    lists[j].inner.push_back({i, child});
                    lists[i].bInsideAnother = true;
                    break;
                }
            }
            break;
        }
    }
}

// One list being walked: its bound presets and, when lists lie inside it, where they go.
struct Walk {
    std::size_t nList;
    CXmlNodeList presets;
    CXmlNodeList children; // only read when lists lie inside
    std::size_t nChild = 0, nPreset = 0, nInner = 0;
};

} // namespace

CPresetIndex::CPresetIndex(const CXmlDocument& dom) {
    std::vector<List> lists;
    for (CXmlNode& node : dom.SelectNodes("//joystick/camera_preset_list"))
        lists.push_back({std::move(node), {}, {}, false});
    for (List& list : lists)
        list.ids = ListIds(list.node);
    FindNesting(lists);

    auto emit = [&](std::size_t nList, const CXmlNode& preset) {
        for (int id : lists[nList].ids)
            m_presetsById[id].push_back(preset);
    };
    auto start = [&](std::size_t nList) {
        Walk walk{nList, lists[nList].node.SelectNodes("preset[jbutton_number!='']"), {}};
        if (!lists[nList].inner.empty())
            walk.children = lists[nList].node.Children();
        return walk;
    };
    // Document order across nested lists, without recursion (lists may nest as deep as the
    // document does): a list's presets and the lists inside it are interleaved by the
    // position of the outer list's children.
    std::vector<Walk> stack;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        if (lists[i].bInsideAnother)
            continue;
        stack.push_back(start(i));
        while (!stack.empty()) {
            Walk& walk = stack.back();
            const List& list = lists[walk.nList];
            if (list.inner.empty()) {
                for (const CXmlNode& preset : walk.presets)
                    emit(walk.nList, preset);
                stack.pop_back();
                continue;
            }
            if (walk.nChild == walk.children.size()) {
                stack.pop_back();
                continue;
            }
            const CXmlNode& child = walk.children[walk.nChild];
            if (walk.nPreset < walk.presets.size() && child == walk.presets[walk.nPreset]) {
                emit(walk.nList, walk.presets[walk.nPreset]);
                ++walk.nPreset;
            }
            if (walk.nInner < list.inner.size() && child == list.inner[walk.nInner].container) {
                const std::size_t nInner = list.inner[walk.nInner++].nList;
                stack.push_back(start(nInner)); // walk is not used after this
                continue;
            }
            ++walk.nChild;
        }
    }
}

const CXmlNodeList& CPresetIndex::BoundPresets(int cameraId) const {
    static const CXmlNodeList none;
    auto found = m_presetsById.find(cameraId);
    return found == m_presetsById.end() ? none : found->second;
}
