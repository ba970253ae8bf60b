/*
 * Builds a list or tree label from the group text, the element's name and, optionally, its button
 * number.
 */
#include "config_ui/ItemLabel.h"

#include "config_ui/ConfigTexts.h"
#include "config_ui/NodeKind.h"

namespace {

std::string NamePart(const CXmlNode& element, int kind) {
    switch (kind) {
    // Camera names are separated from the group text by a space, while script and preset names are
    // appended directly.
    case kKindCamera:
        return " " + RequireChild(element, "camera_name").Text();
    case kKindScript:
        return RequireChild(element, "script_name").Text();
    case kKindPreset:
        return RequireChild(element, "preset_name").Text();
    default:
        return {};
    }
}

std::string ButtonSuffix(const CXmlNode& element) {
    CXmlNode button = ChildElement(element, "jbutton_number");
    std::string number = button ? button.Text() : std::string();
    // An empty or missing jbutton_number gives kNoButtonSuffix; a text of "4" gives kButtonSuffix
    // followed by 4.
    return number.empty() ? config_texts::kNoButtonSuffix : config_texts::kButtonSuffix + number;
}

} // namespace

std::string BuildItemLabel(const CXmlNode& element, int kind, bool withButton) {
    std::string label = GroupText(kind) + NamePart(element, kind);
    // An element whose in_tree attribute marks a group never gets the suffix, even when withButton
    // is set.
    if (withButton && ReadIntAttribute(element, "in_tree") != kInTreeGroup)
        label += ButtonSuffix(element);
    return label;
}
