#pragma once
// Well-formedness rules that pugixml does not enforce but MSXML does, checked on the raw
// text so that both builds refuse the same documents: references must name one of the five
// built-in entities or a legal character, and no control character may appear.
// (Duplicate attributes are checked on the parsed tree.)

#include "params/XmlProlog.h"

#include <string>
#include <string_view>

namespace xml_text_detail {

inline bool IsXmlChar(unsigned long cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
           (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// text starts just after '&'; true when a known reference follows up to its ';'.
template <typename Ch> bool IsKnownReference(std::basic_string_view<Ch> text) {
    const std::size_t end = text.find(static_cast<Ch>(';'));
    if (end == std::basic_string_view<Ch>::npos || end == 0)
        return false;
    std::basic_string_view<Ch> name = text.substr(0, end);
    if (name[0] != '#') {
        for (const char* builtin : {"lt", "gt", "amp", "apos", "quot"}) {
            if (name.size() == std::char_traits<char>::length(builtin) &&
                xml_prolog_detail::StartsWith(name, builtin))
                return true;
        }
        return false;
    }
    const bool hex = name.size() > 1 && name[1] == 'x';
    const std::size_t first = hex ? 2 : 1;
    if (name.size() <= first || name.size() - first > 8)
        return false;
    unsigned long cp = 0;
    for (std::size_t i = first; i < name.size(); ++i) {
        const auto c = static_cast<unsigned long>(name[i]);
        unsigned long digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        cp = cp * (hex ? 16 : 10) + digit;
    }
    return IsXmlChar(cp);
}

} // namespace xml_text_detail

template <typename Ch> bool HasOnlyLegalReferencesAndCharacters(std::basic_string_view<Ch> text) {
    using namespace xml_text_detail;
    using xml_prolog_detail::SkipPast;
    using xml_prolog_detail::StartsWith;
    while (!text.empty()) {
        if (StartsWith(text, "<!--")) {
            if (!SkipPast(text, "-->", 3))
                return false;
        } else if (StartsWith(text, "<![CDATA[")) {
            if (!SkipPast(text, "]]>", 3))
                return false;
        } else if (StartsWith(text, "<?")) {
            if (!SkipPast(text, "?>", 2))
                return false;
        } else {
            const auto c = static_cast<unsigned long>(text[0]);
            if (c == '&' && !IsKnownReference(text.substr(1)))
                return false;
            if (c < 0x20 && c != 0x9 && c != 0xA && c != 0xD)
                return false;
            text.remove_prefix(1);
        }
    }
    return true;
}

// pugixml drops character data before and after the root element; XML forbids it. Only
// white space, comments and processing instructions may stand outside the root element.
template <typename Ch> bool HasNoTextOutsideRoot(std::basic_string_view<Ch> text) {
    using xml_prolog_detail::StartsWith;
    const auto isSpace = [](Ch c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const auto endsWith = [&](const char* ascii) {
        const std::size_t n = std::char_traits<char>::length(ascii);
        return text.size() >= n && StartsWith(text.substr(text.size() - n), ascii);
    };
    text = SkipProlog(text);
    if (!StartsWith(text, "<"))
        return false;
    for (;;) { // epilogue, from the end
        while (!text.empty() && isSpace(text.back()))
            text.remove_suffix(1);
        std::size_t open = std::basic_string_view<Ch>::npos;
        if (endsWith("-->"))
            open = text.rfind(std::basic_string<Ch>{Ch('<'), Ch('!'), Ch('-'), Ch('-')});
        else if (endsWith("?>"))
            open = text.rfind(std::basic_string<Ch>{Ch('<'), Ch('?')});
        else
            return endsWith(">");
        if (open == std::basic_string_view<Ch>::npos)
            return false;
        text = text.substr(0, open);
    }
}
