#pragma once
// Hashes and random numbers for Digest authentication, from the platform's own cryptography
// (CNG on Windows, OpenSSL's libcrypto elsewhere): nothing of it is written here by hand.

#include <cstddef>
#include <string>
#include <string_view>

namespace crypto {

enum class Hash { Md5, Sha256 };

// The lower-case hexadecimal digest of data; false when the platform could not compute it.
bool HashHex(Hash hash, std::string_view data, std::string& strHex);

// Fills the buffer with cryptographically strong random bytes; false on failure.
bool RandomBytes(unsigned char* pBuffer, std::size_t nLength);

// Lower-case hexadecimal text of the bytes.
std::string ToHex(const unsigned char* pData, std::size_t nLength);

} // namespace crypto
