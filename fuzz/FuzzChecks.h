#pragma once
// What the fuzz targets share: splitting the input into parts, and the check that stops the
// run on a broken property (libFuzzer records the input that did it).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Stops the run with the property's description when held is false.
void FuzzCheck(bool held, const char* pszProperty);

// The input's parts between NUL bytes, at most nMaxParts (the last keeps any further NULs).
std::vector<std::string_view> SplitInput(const std::uint8_t* pData, std::size_t nSize,
                                         std::size_t nMaxParts);

// True when text holds a control byte (below 0x20, or DEL) other than the tabs a header
// value may hold and the line ends of an HTTP header block ("\r\n" pairs).
bool HasControlBesideLineEnds(std::string_view text);
