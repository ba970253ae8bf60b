#include "camera/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>

namespace crypto {

bool HashHex(Hash hash, std::string_view data, std::string& strHex) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int nDigest = 0;
    const EVP_MD* pType = hash == Hash::Md5 ? EVP_md5() : EVP_sha256();
    if (EVP_Digest(data.data(), data.size(), digest, &nDigest, pType, nullptr) != 1)
        return false;
    strHex = ToHex(digest, nDigest);
    return true;
}

bool RandomBytes(unsigned char* pBuffer, std::size_t nLength) {
    return nLength <= INT_MAX && RAND_bytes(pBuffer, static_cast<int>(nLength)) == 1;
}

} // namespace crypto
