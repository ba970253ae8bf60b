/*
 * Parses numbers from document text. ParseStrict accepts, after trimming XML whitespace, one
 * optional sign and a non-empty run of digits only; the two Document parsers range-check it into
 * int32 or uint32 and return nullopt otherwise. ParseLeadingInt reads a leading sign and digits,
 * ignores what follows and clamps instead of failing.
 */
#include "params/NumberText.h"

#include <limits>

namespace {

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Sign and magnitude of a strict decimal; nullopt when the text is not one. The magnitude
// saturates just above the 32-bit unsigned range, which is enough to reject it.
struct SignedMagnitude {
    bool bNegative;
    std::uint64_t magnitude;
};

std::optional<SignedMagnitude> ParseStrict(std::string_view text) {
    text = TrimXmlSpace(text);
    SignedMagnitude value{false, 0};
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        value.bNegative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // Capping at 2^33 keeps magnitude * 10 + 9 well inside 64 bits for any length of digits, and a
    // capped value still exceeds both 32-bit limits, so it is rejected.
    constexpr std::uint64_t kCeiling = std::uint64_t{1} << 33;
    for (char c : text) {
        if (!IsDigit(c))
            return std::nullopt;
        value.magnitude = value.magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        if (value.magnitude > kCeiling)
            value.magnitude = kCeiling;
    }
    return value;
}

} // namespace

std::string_view TrimXmlSpace(std::string_view text) {
    while (!text.empty() && IsXmlSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsXmlSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<std::int32_t> ParseDocumentInt(std::string_view text) {
    std::optional<SignedMagnitude> value = ParseStrict(text);
    if (!value)
        return std::nullopt;
    // The negative limit is one larger: "-2147483648" gives 2^31 and is accepted, "2147483648" is
    // rejected. Negating in 64 bits avoids overflowing int32.
    const std::uint64_t limit =
        value->bNegative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    if (value->magnitude > limit)
        return std::nullopt;
    const std::int64_t result = static_cast<std::int64_t>(value->magnitude);
    return static_cast<std::int32_t>(value->bNegative ? -result : result);
}

std::optional<std::uint32_t> ParseDocumentUInt(std::string_view text) {
    std::optional<SignedMagnitude> value = ParseStrict(text);
    if (!value || value->magnitude > std::numeric_limits<std::uint32_t>::max() ||
        (value->bNegative && value->magnitude != 0))
        return std::nullopt;
    return static_cast<std::uint32_t>(value->magnitude);
}

int ParseLeadingInt(std::string_view text) {
    std::size_t i = 0;
    // Skips space and \t, \n, \v, \f, \r, unlike TrimXmlSpace; with no digits the result is 0, so
    // "abc" and "-" both return 0.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool bNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        bNegative = text[i++] == '-';
    std::int64_t magnitude = 0;
    constexpr std::int64_t kCeiling = std::int64_t{1} << 31;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > kCeiling)
            magnitude = kCeiling;
    }
    const std::int64_t value = bNegative ? -magnitude : magnitude;
    // Only the positive side needs clamping: "99999999999" gives INT_MAX, while "-99999999999"
    // saturates to -2147483648.
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}
