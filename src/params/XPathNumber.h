#pragma once
// XPath 1.0's number() of a string: optional white space, an optional minus, digits with
// an optional fraction, optional white space; anything else is NaN. Used where the
// component evaluates an XPath numeric comparison itself instead of asking the engine, so
// that it selects exactly what the engine would ("07" equals 7, "" and "+7" equal nothing).

#include <string_view>

double XPathNumber(std::string_view text);
