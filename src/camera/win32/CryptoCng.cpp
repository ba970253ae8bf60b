#include "camera/Crypto.h"

#include <windows.h>

#include <bcrypt.h>

#include <climits>

namespace crypto {

namespace {

// One provider per algorithm for the life of the process: opening one costs far more than a
// hash, and a provider handle may be used by several threads at once.
BCRYPT_ALG_HANDLE Provider(Hash hash) {
    static const BCRYPT_ALG_HANDLE hMd5 = [] {
        BCRYPT_ALG_HANDLE h = nullptr;
        return BCryptOpenAlgorithmProvider(&h, BCRYPT_MD5_ALGORITHM, nullptr, 0) >= 0 ? h : nullptr;
    }();
    static const BCRYPT_ALG_HANDLE hSha256 = [] {
        BCRYPT_ALG_HANDLE h = nullptr;
        return BCryptOpenAlgorithmProvider(&h, BCRYPT_SHA256_ALGORITHM, nullptr, 0) >= 0 ? h
                                                                                         : nullptr;
    }();
    return hash == Hash::Md5 ? hMd5 : hSha256;
}

} // namespace

// Create, hash and finish rather than the one-call BCryptHash: that one needs Windows 10,
// and the DLL still loads on Windows 7.
bool HashHex(Hash hash, std::string_view data, std::string& strHex) {
    const BCRYPT_ALG_HANDLE hProvider = Provider(hash);
    if (hProvider == nullptr || data.size() > ULONG_MAX)
        return false;
    BCRYPT_HASH_HANDLE hHash = nullptr;
    if (BCryptCreateHash(hProvider, &hHash, nullptr, 0, nullptr, 0, 0) < 0)
        return false;
    unsigned char digest[32];
    const ULONG nDigest = hash == Hash::Md5 ? 16 : 32;
    const bool bDone =
        BCryptHashData(hHash, reinterpret_cast<PUCHAR>(const_cast<char*>(data.data())),
                       static_cast<ULONG>(data.size()), 0) >= 0 &&
        BCryptFinishHash(hHash, digest, nDigest, 0) >= 0;
    BCryptDestroyHash(hHash);
    if (bDone)
        strHex = ToHex(digest, nDigest);
    return bDone;
}

bool RandomBytes(unsigned char* pBuffer, std::size_t nLength) {
    return nLength <= ULONG_MAX && BCryptGenRandom(nullptr, pBuffer, static_cast<ULONG>(nLength),
                                                   BCRYPT_USE_SYSTEM_PREFERRED_RNG) >= 0;
}

} // namespace crypto
