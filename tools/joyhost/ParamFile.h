#pragma once
// Reading and writing the parameter file that joyhost hands to the component. A file may be
// UTF-8 (with or without a byte-order mark) or UTF-16 LE/BE with a byte-order mark; the
// component always receives UTF-16 text, and a file written back keeps the form it was read
// in.

#include <string>

enum class ParamFileEncoding { kUtf8, kUtf8WithMark, kUtf16Le, kUtf16Be };

// Fills strText and returns true, or returns false with a message for the user in strError.
bool ReadParamFile(const std::wstring& strPath, std::wstring& strText, std::string& strError);
// The same, and how the file was encoded.
bool ReadParamFile(const std::wstring& strPath, std::wstring& strText, ParamFileEncoding& encoding,
                   std::string& strError);

// Decodes the bytes of a parameter file (exposed for tests). False when a UTF-8 file holds
// invalid sequences.
bool DecodeParamBytes(const std::string& bytes, std::wstring& strText, ParamFileEncoding& encoding);
// The bytes of a parameter file in the given encoding, byte-order mark included.
std::string EncodeParamText(const std::wstring& strText, ParamFileEncoding encoding);

// Replaces the file with strText in the given encoding so that it is never seen
// half-written nor lost: a new file beside it is written and flushed to the disk, then takes
// the old one's place in one step; the old file's attributes stay. False with a message on
// failure, the old file then left as it was.
bool ReplaceParamFile(const std::wstring& strPath, const std::wstring& strText,
                      ParamFileEncoding encoding, std::string& strError);
