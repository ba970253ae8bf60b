#include "config_ui/ItemLabel.h"

#include "config_ui/ConfigTexts.h"
#include "config_ui/NodeKind.h"

namespace {

std::string NamePart(const CXmlNode& element, int kind) {
    switch (kind) {
    case kKindCamera:
        return " " + RequireNode(element, "child::camera_name").Text();
    case kKindScript:
        return RequireNode(element, "child::script_name").Text();
    case kKindPreset:
        return RequireNode(element, "child::preset_name").Text();
    default:
        return {};
    }
}

std::string ButtonSuffix(const CXmlNode& element) {
    CXmlNode button = element.SelectSingleNode("child::jbutton_number");
    std::string number = button ? button.Text() : std::string();
    return number.empty() ? config_texts::kNoButtonSuffix : config_texts::kButtonSuffix + number;
}

} // namespace

std::string BuildItemLabel(const CXmlNode& element, int kind, bool withButton) {
    std::string label = GroupText(kind) + NamePart(element, kind);
    if (withButton && ReadIntAttribute(element, "in_tree") != kInTreeGroup)
        label += ButtonSuffix(element);
    return label;
}
