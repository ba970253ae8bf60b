// Which texts convert decides whether a host's document loads at all, so both builds must
// agree text for text; these tables run in both.

#include "params/NumberText.h"
#include "params/XPathNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Each row is run through both ParseDocumentInt and ParseDocumentUInt, and an empty optional means
// the text is refused. Accepted are leading zeros, one plus sign, and surrounding space, tab, CR
// or LF. Refused is anything else in or around the digits, vertical tab included. Limits are exact
// per type: 2147483648 fits only unsigned and -2147483648 only signed. Leading zeros do not count
// toward overflow, so the 32-character row still gives 4294967295.
TEST(NumberText, DocumentIntegers) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> asInt;
        std::optional<std::uint32_t> asUInt;
    };
    // Named empty optionals, so rows can say "refused" in a form that converts to each column's
    // type.
    const std::optional<std::int32_t> noInt;
    const std::optional<std::uint32_t> noUInt;
    const Case cases[] = {
        {"0", 0, 0u},
        {"17", 17, 17u},
        {"07", 7, 7u},
        {"+5", 5, 5u},
        {"-5", -5, noUInt},
        {"-0", 0, 0u},
        {" \t\r\n42\n ", 42, 42u},
        {"2147483647", 2147483647, 2147483647u},
        {"2147483648", noInt, 2147483648u},
        {"-2147483648", std::numeric_limits<std::int32_t>::min(), noUInt},
        {"-2147483649", noInt, noUInt},
        {"4294967295", noInt, 4294967295u},
        {"4294967296", noInt, noUInt},
        {"00000000000000000000004294967295", noInt, 4294967295u},
        {"99999999999999999999999999", noInt, noUInt},
        {"", noInt, noUInt},
        {"   ", noInt, noUInt},
        {"+", noInt, noUInt},
        {"-", noInt, noUInt},
        {"1.0", noInt, noUInt},
        {"1e3", noInt, noUInt},
        {"0x10", noInt, noUInt},
        {"12abc", noInt, noUInt},
        {"1 2", noInt, noUInt},
        {"--1", noInt, noUInt},
        {"\xC2\xA0"
         "1",
         noInt, noUInt}, // no-break space is not XML white space
        {"\v1", noInt, noUInt},
        {"\xD9\xA3", noInt, noUInt}, // Arabic-Indic digit three
    };
    for (const Case& c : cases) {
        // Quoting the text keeps white-space rows apart in a failure message.
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(ParseDocumentInt(c.text), c.asInt);
        EXPECT_EQ(ParseDocumentUInt(c.text), c.asUInt);
    }
}

// ParseLeadingInt reads like atoi: white space skipped, an optional sign, then digits up to the
// first non-digit. No digits gives 0 ("x", "- 8", ""), and values past the int range are expected
// to saturate: 99999999999 gives 2147483647.
TEST(NumberText, AtoiRulesForRecAndDetect) {
    const std::pair<const char*, int> cases[] = {
        {"07", 7},
        {"x", 0},
        {"  12", 12},
        {"\t-3", -3},
        {"+4", 4},
        {"5abc", 5},
        {"6 7", 6},
        {"- 8", 0},
        {"", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseLeadingInt(text), expected);
    }
}

// XPathNumber follows XPath number(): optional surrounding white space, an optional minus, and
// digits with at most one decimal point. A plus sign, exponent, hex prefix, lone point or words
// give NaN, checked with isnan because NaN never compares equal.
TEST(XPathNumber, FollowsXPathNotCpp) {
    const std::pair<const char*, double> numbers[] = {
        {"7", 7},   {"07", 7}, {" 19 ", 19}, {"-5", -5},
        {"7.0", 7}, {"7.", 7}, {".5", 0.5},  {"-0", 0},
    };
    for (const auto& [text, expected] : numbers) {
        SCOPED_TRACE(text);
        EXPECT_EQ(XPathNumber(text), expected);
    }
    for (const char* text : {"", " ", "+7", "1e3", "0x10", "7a", ".", "-", "1.2.3", "inf", "nan"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(std::isnan(XPathNumber(text)));
    }
}

} // namespace
