/*
 * Lower-case hexadecimal text of bytes for the Digest code, two digits per byte, high nibble
 * first.
 */
#include "camera/Crypto.h"

namespace crypto {

std::string ToHex(const unsigned char* pData, std::size_t nLength) {
    static const char kDigits[] = "0123456789abcdef";
    // Sized up front so each byte writes its two places directly; for example, 0x3A gives "3a",
    // and no bytes give an empty text.
    std::string strHex(nLength * 2, '0');
    for (std::size_t i = 0; i < nLength; ++i) {
        strHex[2 * i] = kDigits[pData[i] >> 4];
        strHex[2 * i + 1] = kDigits[pData[i] & 0x0F];
    }
    return strHex;
}

} // namespace crypto
