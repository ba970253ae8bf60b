#pragma once
// Refusing a DTD before either engine sees the text: both builds then treat every document
// type declaration the same way, whatever the engine's own settings do, and no entity
// declared in one (billion laughs, external files or URLs) can ever be expanded.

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

template <typename Ch>
bool SkipPast(std::basic_string_view<Ch>& text, const char* ascii, std::size_t length) {
    for (std::size_t i = 0; i + length <= text.size(); ++i) {
        if (StartsWith(text.substr(i), ascii)) {
            text.remove_prefix(i + length);
            return true;
        }
    }
    return false;
}

} // namespace xml_prolog_detail

// What follows the prolog: the byte order mark, white space, comments and processing
// instructions that may precede the root element are skipped. An unterminated comment or
// instruction leaves nothing.
template <typename Ch> std::basic_string_view<Ch> SkipProlog(std::basic_string_view<Ch> text) {
    using namespace xml_prolog_detail;
    if (!text.empty() && static_cast<char32_t>(text[0]) == 0xFEFF)
        text.remove_prefix(1); // UTF-16 byte order mark
    if (StartsWith(text, "\xEF\xBB\xBF"))
        text.remove_prefix(3); // UTF-8 byte order mark
    for (;;) {
        while (!text.empty() &&
               (text[0] == ' ' || text[0] == '\t' || text[0] == '\r' || text[0] == '\n'))
            text.remove_prefix(1);
        if (StartsWith(text, "<!--")) {
            if (!SkipPast(text, "-->", 3))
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
