#pragma once
// Refusing a DTD before either engine sees the text: both builds then treat every document
// type declaration the same way, whatever the engine's own settings do, and no entity
// declared in one (billion laughs, external files or URLs) can ever be expanded.

#include <string>
#include <string_view>

namespace xml_prolog_detail {

template <typename Ch> bool StartsWith(std::basic_string_view<Ch> text, const char* ascii) {
    std::size_t i = 0;
    for (; ascii[i] != '\0'; ++i) {
        if (i >= text.size() || text[i] != static_cast<Ch>(ascii[i]))
            return false;
    }
    return true;
}

// Position of the ASCII text in text at or after from, or npos.
template <typename Ch>
std::size_t FindAscii(std::basic_string_view<Ch> text, const char* ascii, std::size_t from) {
    const std::size_t length = std::char_traits<char>::length(ascii);
    for (std::size_t i = from; i + length <= text.size(); ++i) {
        if (StartsWith(text.substr(i), ascii))
            return i;
    }
    return std::basic_string_view<Ch>::npos;
}

// Removes text up to and including the first ascii found at or after position from; false,
// leaving text as it was, when there is none. The search starts after an opening delimiter,
// so that "<!-->" is not taken for a whole comment.
template <typename Ch>
bool SkipPast(std::basic_string_view<Ch>& text, const char* ascii, std::size_t from) {
    const std::size_t i = FindAscii(text, ascii, from);
    if (i == std::basic_string_view<Ch>::npos)
        return false;
    text.remove_prefix(i + std::char_traits<char>::length(ascii));
    return true;
}

} // namespace xml_prolog_detail

template <typename Ch>
std::basic_string_view<Ch> WithoutByteOrderMark(std::basic_string_view<Ch> text) {
    using xml_prolog_detail::StartsWith;
    if (!text.empty() && static_cast<char32_t>(text[0]) == 0xFEFF)
        text.remove_prefix(1); // UTF-16 byte order mark
    if (StartsWith(text, "\xEF\xBB\xBF"))
        text.remove_prefix(3); // UTF-8 byte order mark
    return text;
}

// What follows the prolog: the byte order mark, white space, comments and processing
// instructions that may precede the root element are skipped. An unterminated comment or
// instruction leaves nothing.
template <typename Ch> std::basic_string_view<Ch> SkipProlog(std::basic_string_view<Ch> text) {
    using namespace xml_prolog_detail;
    text = WithoutByteOrderMark(text);
    for (;;) {
        while (!text.empty() &&
               (text[0] == ' ' || text[0] == '\t' || text[0] == '\r' || text[0] == '\n'))
            text.remove_prefix(1);
        if (StartsWith(text, "<!--")) {
            if (!SkipPast(text, "-->", 4))
                return {};
        } else if (StartsWith(text, "<?")) {
            if (!SkipPast(text, "?>", 2))
                return {};
        } else {
            return text;
        }
    }
}

// True when the prolog contains "<!DOCTYPE", the only place XML allows one.
template <typename Ch> bool DeclaresDocumentType(std::basic_string_view<Ch> text) {
    return xml_prolog_detail::StartsWith(SkipProlog(text), "<!DOCTYPE");
}
