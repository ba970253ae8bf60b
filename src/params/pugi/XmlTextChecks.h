#pragma once
// Well-formedness rules that pugixml does not enforce but MSXML does, checked by one forward
// scan of the raw text so that both builds accept and refuse the same documents: exactly one
// root element with nothing but white space, comments and processing instructions around
// it; comments without "--" that end at the first "-->" after their opening; processing
// instructions with a target ("xml" only as the declaration at the very start); no other
// "<!" markup; no "<" in attribute values; references that name one of the five built-in
// entities or a legal character; no control character anywhere.
// (Duplicate attributes are checked on the parsed tree; tag names and their matching are
// pugixml's own checks.)

#include "params/XmlProlog.h"

#include <string>
#include <string_view>

namespace xml_text_detail {

using xml_prolog_detail::FindAscii;

inline bool IsXmlChar(unsigned long cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
           (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// One code unit: only the controls below 0x20 are refused here (a UTF-8 byte or a UTF-16
// surrogate half is part of a character that the engine decodes).
template <typename Ch> bool IsLegalUnit(Ch c) {
    const auto u = static_cast<unsigned long>(c);
    return u >= 0x20 || u == 0x9 || u == 0xA || u == 0xD;
}

template <typename Ch> bool IsXmlSpace(Ch c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

template <typename Ch> bool AllLegalUnits(std::basic_string_view<Ch> text) {
    for (Ch c : text) {
        if (!IsLegalUnit(c))
            return false;
    }
    return true;
}

// The longest reference this check can accept, "#x0010FFFF", with its ';': the search for
// the ';' stops there, so a text of many '&' is scanned once, not once per '&'.
constexpr std::size_t kLongestReference = 11;

// text starts just after '&'; true when a known reference follows up to its ';'.
template <typename Ch> bool IsKnownReference(std::basic_string_view<Ch> text) {
    const std::size_t end = text.substr(0, kLongestReference).find(static_cast<Ch>(';'));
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

// body is a comment's text between "<!--" and "-->".
template <typename Ch> bool IsCommentBody(std::basic_string_view<Ch> body) {
    return FindAscii(body, "--", 0) == std::basic_string_view<Ch>::npos &&
           (body.empty() || body.back() != '-') && AllLegalUnits(body);
}

// body is a processing instruction between "<?" and "?>": a target, then nothing or white
// space and anything. The target "xml" in any case is reserved for the declaration, which
// only the very start of the text may hold and which names the version.
template <typename Ch> bool IsInstructionBody(std::basic_string_view<Ch> body, bool bAtStart) {
    std::size_t n = 0;
    while (n < body.size() && !IsXmlSpace(body[n]))
        ++n;
    const std::basic_string_view<Ch> target = body.substr(0, n);
    if (target.empty() || target[0] == '-' || target[0] == '.' ||
        (target[0] >= '0' && target[0] <= '9') || !AllLegalUnits(body))
        return false;
    const auto lower = [](Ch c) { return (c >= 'A' && c <= 'Z') ? static_cast<Ch>(c + 32) : c; };
    const bool reserved = target.size() == 3 && lower(target[0]) == 'x' &&
                          lower(target[1]) == 'm' && lower(target[2]) == 'l';
    if (!reserved)
        return true;
    return bAtStart && xml_prolog_detail::StartsWith(target, "xml") &&
           FindAscii(body, "version", 3) != std::basic_string_view<Ch>::npos;
}

// text starts at a start tag's '<'. The position just past its '>', or npos when the tag
// does not end or holds a '<', a control or a bad reference in an attribute value. bEmpty
// tells an empty-element tag ("/>").
template <typename Ch> std::size_t EndOfStartTag(std::basic_string_view<Ch> text, bool& bEmpty) {
    Ch quote = 0;
    for (std::size_t j = 1; j < text.size(); ++j) {
        const Ch c = text[j];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
            else if (c == '<' || !IsLegalUnit(c) ||
                     (c == '&' && !IsKnownReference(text.substr(j + 1))))
                return std::basic_string_view<Ch>::npos;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            bEmpty = text[j - 1] == '/';
            return j + 1;
        } else if (c == '<') {
            return std::basic_string_view<Ch>::npos;
        }
    }
    return std::basic_string_view<Ch>::npos;
}

} // namespace xml_text_detail

template <typename Ch> bool IsWellFormedMarkup(std::basic_string_view<Ch> text) {
    using namespace xml_text_detail;
    using xml_prolog_detail::StartsWith;
    constexpr std::size_t npos = std::basic_string_view<Ch>::npos;
    text = WithoutByteOrderMark(text);
    std::size_t depth = 0; // open elements
    bool bRootSeen = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::basic_string_view<Ch> rest = text.substr(i);
        const Ch c = text[i];
        const bool bOutside = depth == 0;
        if (StartsWith(rest, "<!--")) {
            const std::size_t end = FindAscii(text, "-->", i + 4);
            if (end == npos || !IsCommentBody(text.substr(i + 4, end - i - 4)))
                return false;
            i = end + 3;
        } else if (StartsWith(rest, "<![CDATA[")) {
            const std::size_t end = FindAscii(text, "]]>", i + 9);
            if (bOutside || end == npos || !AllLegalUnits(text.substr(i + 9, end - i - 9)))
                return false;
            i = end + 3;
        } else if (StartsWith(rest, "<?")) {
            const std::size_t end = FindAscii(text, "?>", i + 2);
            if (end == npos || !IsInstructionBody(text.substr(i + 2, end - i - 2), i == 0))
                return false;
            i = end + 2;
        } else if (StartsWith(rest, "<!")) {
            return false; // a document type outside the prolog, or no markup XML knows
        } else if (StartsWith(rest, "</")) {
            const std::size_t end = rest.find(static_cast<Ch>('>'));
            if (bOutside || end == npos)
                return false;
            --depth;
            i += end + 1;
        } else if (c == '<') {
            bool bEmpty = false;
            const std::size_t end = EndOfStartTag(rest, bEmpty);
            if ((bOutside && bRootSeen) || end == npos)
                return false;
            bRootSeen = true;
            if (!bEmpty)
                ++depth;
            i += end;
        } else if (c == '&') {
            if (bOutside || !IsKnownReference(rest.substr(1)))
                return false;
            ++i;
        } else {
            if (!IsLegalUnit(c) || (bOutside && !IsXmlSpace(c)) ||
                (c == '>' && i >= 2 && text[i - 1] == ']' && text[i - 2] == ']'))
                return false;
            ++i;
        }
    }
    return bRootSeen && depth == 0;
}
