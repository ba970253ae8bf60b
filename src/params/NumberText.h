#pragma once
// The one conversion for every number the parameter document holds, so that both builds
// accept exactly the same texts: optional XML white space, an optional sign, decimal digits
// (leading zeros allowed), optional XML white space, and a value inside the 32-bit range.
// Anything else — empty text, "1.0", "0x10", "1e3", "12abc", a sign alone — does not convert.

#include <cstdint>
#include <optional>
#include <string_view>

// text without the XML white space (space, tab, CR, LF) at either end; XPath's white space
// is the same four characters.
std::string_view TrimXmlSpace(std::string_view text);

std::optional<std::int32_t> ParseDocumentInt(std::string_view text);
std::optional<std::uint32_t> ParseDocumentUInt(std::string_view text); // "-0" is 0; "-1" fails

// The lenient reading of the rec and detect buttons, in the manner of atoi: leading blanks
// skipped, an optional sign, the digits up to the first non-digit; no digits give 0.
// Unlike atoi a value beyond the int range saturates instead of being undefined.
int ParseLeadingInt(std::string_view text);
