#pragma once
// Base64 (RFC 4648 alphabet, "=" padding, no line breaks) for the cameras' Basic
// authorisation value.

#include <string>

// Number of characters the encoding of nLength bytes needs: 4 for every started group of 3;
// 0 for no bytes, -1 when the count would not fit an int (more than 1,610,612,733 bytes).
int GetBase64EncodedLength(int nLength);

// Encodes pData into pBuffer. *pnBufferLength carries the buffer's capacity in and the
// encoded length out. Fails, writing nothing, on a null pointer, a negative length, a length
// too long to count its encoding, or a buffer that is too small. No terminating zero is written.
bool EncodeBase64(const unsigned char* pData, int nLength, char* pBuffer, int* pnBufferLength);

// Capacity of the credentials buffer, including the terminating zero it must keep.
constexpr int kCredentialsBufferSize = 260;

// The Authorization value for "login:password": its base64 text, or an empty text when the
// encoding would not fit the credentials buffer (more than 192 bytes of credentials).
std::string EncodeCredentials(const std::string& strLoginColonPassword);
