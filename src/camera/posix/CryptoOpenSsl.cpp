#include "camera/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>

namespace crypto {

namespace {

// Each algorithm fetched once for the life of the process: EVP_md5() and EVP_sha256() look
// the implementation up again on every hash, which costs more than hashing a short text. A
// fetched EVP_MD may be used by several threads at once.
const EVP_MD* Digest(Hash hash) {
    static const EVP_MD* const pMd5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    static const EVP_MD* const pSha256 = EVP_MD_fetch(nullptr, "SHA2-256", nullptr);
    return hash == Hash::Md5 ? pMd5 : pSha256;
}

} // namespace

bool HashHex(Hash hash, std::string_view data, std::string& strHex) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int nDigest = 0;
    const EVP_MD* pType = Digest(hash);
    if (pType == nullptr ||
        EVP_Digest(data.data(), data.size(), digest, &nDigest, pType, nullptr) != 1)
        return false;
    strHex = ToHex(digest, nDigest);
    return true;
}

bool RandomBytes(unsigned char* pBuffer, std::size_t nLength) {
    return nLength <= INT_MAX && RAND_bytes(pBuffer, static_cast<int>(nLength)) == 1;
}

} // namespace crypto
