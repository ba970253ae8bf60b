/*
 * Encodes bytes as Base64 into a caller's buffer and wraps that for the Basic credentials text.
 * The length function sizes the output first, and the encoder refuses before writing anything when
 * the buffer cannot hold it.
 */
#include "camera/Base64.h"

#include <limits>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

int GetBase64EncodedLength(int nLength) {
    if (nLength <= 0)
        return 0;
    // Longer input would need more characters than an int counts.
    constexpr int kLongest = std::numeric_limits<int>::max() / 4 * 3;
    if (nLength > kLongest)
        return -1;
    // For example, 5 bytes give 5 / 3 = 1 full group plus one started group, so 2 groups and 8
    // characters.
    return (nLength / 3 + (nLength % 3 != 0)) * 4;
}

bool EncodeBase64(const unsigned char* pData, int nLength, char* pBuffer, int* pnBufferLength) {
    if (pData == nullptr || pBuffer == nullptr || pnBufferLength == nullptr || nLength < 0)
        return false;
    const int nNeeded = GetBase64EncodedLength(nLength);
    if (nNeeded < 0 || nNeeded > *pnBufferLength)
        return false;

    char* pOut = pBuffer;
    int i = 0;
    for (; i + 3 <= nLength; i += 3) {
        // Three bytes are packed into 24 bits and read as four 6-bit alphabet indices, from the
        // top bits down.
        const unsigned nGroup = (pData[i] << 16) | (pData[i + 1] << 8) | pData[i + 2];
        *pOut++ = kAlphabet[(nGroup >> 18) & 0x3F];
        *pOut++ = kAlphabet[(nGroup >> 12) & 0x3F];
        *pOut++ = kAlphabet[(nGroup >> 6) & 0x3F];
        *pOut++ = kAlphabet[nGroup & 0x3F];
    }
    const int nRest = nLength - i;
    if (nRest > 0) {
        // Missing bytes count as zero. One leftover byte gives two characters and "==", while two
        // give three characters and "="; for example, "M" encodes as "TQ==".
        const unsigned nGroup = (pData[i] << 16) | (nRest == 2 ? pData[i + 1] << 8 : 0);
        *pOut++ = kAlphabet[(nGroup >> 18) & 0x3F];
        *pOut++ = kAlphabet[(nGroup >> 12) & 0x3F];
        *pOut++ = nRest == 2 ? kAlphabet[(nGroup >> 6) & 0x3F] : '=';
        *pOut++ = '=';
    }
    *pnBufferLength = nNeeded;
    return true;
}

std::string EncodeCredentials(const std::string& strLoginColonPassword) {
    char buffer[kCredentialsBufferSize] = {};
    // A capacity of 259 holds 64 groups, which is 192 input bytes. At 193 bytes, 65 groups would
    // need 260 characters, so the encoding fails and an empty text is returned.
    int nLength = kCredentialsBufferSize - 1; // the terminating zero stays
    const bool bEncoded =
        EncodeBase64(reinterpret_cast<const unsigned char*>(strLoginColonPassword.data()),
                     static_cast<int>(strLoginColonPassword.size()), buffer, &nLength);
    return bEncoded ? std::string(buffer, nLength) : std::string();
}
