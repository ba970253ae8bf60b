#pragma once
// UTF-8 <-> UTF-16 without the platform, so both builds turn document text into the same
// bytes. Ill-formed input (a lone surrogate, a bad UTF-8 sequence) becomes U+FFFD rather
// than being dropped or passed on half-converted.

#include <string>
#include <string_view>

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
