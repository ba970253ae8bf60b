#include "params/XPathNumber.h"

#include "params/NumberText.h"

#include <charconv>
#include <limits>

double XPathNumber(std::string_view text) {
    text = TrimXmlSpace(text);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::size_t i = text.empty() || text.front() != '-' ? 0 : 1;
    std::size_t digits = 0;
    bool bPoint = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            ++digits;
        else if (text[i] == '.' && !bPoint)
            bPoint = true;
        else
            return nan;
    }
    if (digits == 0)
        return nan;
    double value = 0;
    // from_chars reads the same grammar without locale; it rejects "5." in some libraries,
    // so a trailing point is dropped first (it does not change the value).
    std::string_view number = text.back() == '.' ? text.substr(0, text.size() - 1) : text;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return number.front() == '-' ? -std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::infinity();
    if (result.ec != std::errc() || result.ptr != number.data() + number.size())
        return nan;
    return value;
}
