/*
 * Reads the parameter document for the configuration tree: label text for node_type values,
 * integers from texts and attributes, and nodes found by XPath or by a walk over the children.
 * Each Require function turns an absent node or an unconvertible number into a CParamError that
 * names the query, element or text, so its callers get a value or an exception and never a null.
 */
#include "config_ui/NodeKind.h"

#include "config_ui/ConfigTexts.h"
#include "params/NumberText.h"

const char* GroupText(int kind) {
    switch (kind) {
    case kKindRoot:
        return config_texts::kRoot;
    case kKindRec:
        return config_texts::kRec;
    case kKindDetect:
        return config_texts::kDetect;
    case kKindCameraGroup:
        return config_texts::kCameraGroup;
    case kKindScriptGroup:
        return config_texts::kScriptGroup;
    case kKindPresetGroup:
        return config_texts::kPresetGroup;
    default:
        return "";
    }
}

int RequireDocumentInt(const std::string& text) {
    std::optional<std::int32_t> value = ParseDocumentInt(text);
    if (!value)
        throw CParamError(ParamErrc::kBadNumber, "not a 32-bit number: \"" + text + "\"");
    return *value;
}

// Absence gives -1, which the tree build reads as not shown; text that is present but is not a
// number throws instead.
int ReadIntAttribute(const CXmlNode& element, const char* name) {
    std::optional<std::string> value = element.Attribute(name);
    return value ? RequireDocumentInt(*value) : -1;
}

CXmlNode RequireNode(const CXmlNode& context, const std::string& xpath) {
    CXmlNode node = context.SelectSingleNode(xpath);
    if (!node)
        throw CParamError(ParamErrc::kMissingNode, "missing node: " + xpath);
    return node;
}

CXmlNodeList ChildElements(const CXmlNode& element, std::string_view name) {
    CXmlNodeList found;
    // Only element children count, so text and comments between members are skipped.
    for (CXmlNode& child : element.Children())
        if (child.IsElement() && child.Name() == name)
            found.push_back(std::move(child));
    return found;
}

CXmlNode ChildElement(const CXmlNode& element, std::string_view name) {
    for (CXmlNode& child : element.Children())
        if (child.IsElement() && child.Name() == name)
            return std::move(child);
    return {};
}

CXmlNode RequireChild(const CXmlNode& element, std::string_view name) {
    CXmlNode child = ChildElement(element, name);
    if (!child)
        throw CParamError(ParamErrc::kMissingNode, "missing element: " + std::string(name));
    return child;
}
