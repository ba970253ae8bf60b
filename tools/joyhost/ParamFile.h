#pragma once
// Reading and writing the parameter file that joyhost hands to the component. A file may be
// UTF-8 (with or without a byte-order mark) or UTF-16 LE/BE with a byte-order mark; the
// component always receives UTF-16 text.

#include <string>

// Fills strText and returns true, or returns false with a message for the user in strError.
bool ReadParamFile(const std::wstring& strPath, std::wstring& strText, std::string& strError);

// Decodes the bytes of a parameter file (exposed for tests). False when a UTF-8 file holds
// invalid sequences.
bool DecodeParamBytes(const std::string& bytes, std::wstring& strText);

// Writes strText as UTF-8 (no byte-order mark). False with a message on failure.
bool WriteParamFile(const std::wstring& strPath, const std::wstring& strText,
                    std::string& strError);
