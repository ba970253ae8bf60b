#pragma once
// The node_type values of the parameter document as roles in the configuration tree, and
// the reading of the tree attributes.

#include "params/XmlDocument.h"

#include <string>
#include <string_view>

enum NodeKind : int {
    kKindRoot = 0,
    kKindRec = 1,
    kKindDetect = 2,
    kKindCameraGroup = 3,
    kKindCamera = 4,
    kKindScriptGroup = 5,
    kKindScript = 6,
    kKindPresetGroup = 7,
    kKindPreset = 8,
};

// in_tree values.
enum : int { kInTreeGroup = 1, kInTreeAction = 2 };

inline bool IsActionKind(int kind) {
    return kind == kKindRec || kind == kKindDetect || kind == kKindCamera || kind == kKindScript ||
           kind == kKindPreset;
}
inline bool IsGroupKind(int kind) {
    return kind == kKindCameraGroup || kind == kKindScriptGroup || kind == kKindPresetGroup;
}

// The fixed part of an item's label; empty for members and for values outside the table.
const char* GroupText(int kind);

// An integer attribute (in_tree, node_type); -1 when absent, CParamError when not a number.
int ReadIntAttribute(const CXmlNode& element, const char* name);

// A document number text as an integer; CParamError (kBadNumber) when it does not convert.
int RequireDocumentInt(const std::string& text);

// The node at xpath below context; CParamError (kMissingNode) when there is none.
CXmlNode RequireNode(const CXmlNode& context, const std::string& xpath);

// The child elements named name, in document order: what "child::name" selects. Read from
// the children directly, because an XPath query for each element of a large site costs
// several times as much on MSXML.
CXmlNodeList ChildElements(const CXmlNode& element, std::string_view name);
// The first of them, or a null node.
CXmlNode ChildElement(const CXmlNode& element, std::string_view name);
// The first of them; CParamError (kMissingNode) when there is none.
CXmlNode RequireChild(const CXmlNode& element, std::string_view name);
