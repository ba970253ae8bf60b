#include "config_ui/NodeKind.h"

#include "config_ui/ConfigTexts.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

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

int ParseDocumentInt(const std::string& text) {
    // Decimal, optional sign, XML white space around it, 32-bit range.
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    std::size_t digits = begin;
    if (digits < end && (text[digits] == '+' || text[digits] == '-'))
        ++digits;
    bool ok = digits < end;
    long long value = 0;
    for (std::size_t i = digits; ok && i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            ok = false;
            break;
        }
        value = value * 10 + (text[i] - '0');
        if (value > 2147483648LL)
            ok = false;
    }
    if (ok && text[begin] == '-')
        value = -value;
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw CParamError(ParamErrc::kBadNumber, "not a 32-bit number: \"" + text + "\"");
    return static_cast<int>(value);
}

int ReadIntAttribute(const CXmlNode& element, const char* name) {
    std::optional<std::string> value = element.Attribute(name);
    return value ? ParseDocumentInt(*value) : -1;
}

CXmlNode RequireNode(const CXmlNode& context, const std::string& xpath) {
    CXmlNode node = context.SelectSingleNode(xpath);
    if (!node)
        throw CParamError(ParamErrc::kMissingNode, "missing node: " + xpath);
    return node;
}

CXmlNode RequireNode(const CXmlDocument& document, const std::string& xpath) {
    CXmlNode node = document.SelectSingleNode(xpath);
    if (!node)
        throw CParamError(ParamErrc::kMissingNode, "missing node: " + xpath);
    return node;
}
