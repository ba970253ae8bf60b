/*
 * Decides whether a request may pass, using a fixed realm and opaque value and the configured
 * login. Check looks at the Authorization scheme: Basic compares the encoded credentials, while
 * Digest recomputes the expected response from the HA1 values made in the constructor and the
 * request path. Nonces exist only once Refusal has issued them. DigestPasses counts their uses and
 * nc values, and m_mutex guards this nonce table across concurrent serving threads.
 */
#include "CameraAuthenticator.h"

#include "camera/Base64.h"
#include "camera/Crypto.h"
#include "camera/DigestChallenge.h"

#include <cstdlib>

namespace {

const char kRealm[] = "camsim";
const char kOpaque[] = "5ccc069c403ebaf9f0171e9517f40e41";

// The value of the request's Authorization field, empty when it has none.
std::string AuthorizationValue(const std::string& strRequest) {
    std::size_t nLine = strRequest.find("\r\n");
    while (nLine != std::string::npos) {
        const std::size_t nStart = nLine + 2;
        nLine = strRequest.find("\r\n", nStart);
        const std::string strLine = strRequest.substr(nStart, nLine - nStart);
        const std::size_t nColon = strLine.find(':');
        if (nColon != std::string::npos &&
            AuthNameEquals(strLine.substr(0, nColon), "Authorization")) {
            const std::size_t nValue = strLine.find_first_not_of(' ', nColon + 1);
            return nValue == std::string::npos ? "" : strLine.substr(nValue);
        }
    }
    return {};
}

// From "GET /cam?x=1 HTTP/1.1" this returns "/cam?x=1", the text between the first and second
// spaces.
std::string PathOf(const std::string& strRequest) {
    const std::size_t nStart = strRequest.find(' ') + 1;
    return strRequest.substr(nStart, strRequest.find(' ', nStart) - nStart);
}

std::string Hash(bool bSha256, const std::string& strText) {
    std::string strHex;
    crypto::HashHex(bSha256 ? crypto::Hash::Sha256 : crypto::Hash::Md5, strText, strHex);
    return strHex;
}

} // namespace

// Both HA1 digests are made up front, so DigestPasses hashes only the per-request parts with
// whichever algorithm the client names.
CCameraAuthenticator::CCameraAuthenticator(CameraAuthSettings settings)
    : m_settings(std::move(settings)),
      m_strHa1Md5(Hash(false, m_settings.strLogin + ":" + kRealm + ":" + m_settings.strPassword)),
      m_strHa1Sha256(
          Hash(true, m_settings.strLogin + ":" + kRealm + ":" + m_settings.strPassword)) {}

std::string CCameraAuthenticator::SchemeOf(const std::string& strRequest) {
    const std::string strValue = AuthorizationValue(strRequest);
    if (strValue.empty())
        return "none";
    return strValue.substr(0, strValue.find(' '));
}

std::string CCameraAuthenticator::Check(const std::string& strRequest) {
    if (m_settings.mode == CameraAuthMode::None)
        return {};
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string strValue = AuthorizationValue(strRequest);
    const std::string strScheme = strValue.substr(0, strValue.find(' '));
    bool bStale = false;
    // Basic in DigestOnly mode and Digest in Basic mode fall through to a refusal that is never
    // marked stale.
    if (AuthNameEquals(strScheme, "Basic") && m_settings.mode != CameraAuthMode::DigestOnly) {
        // "Basic" plus its space is 6 characters, so substr(6) is the encoded login and password.
        if (strValue.substr(6) ==
            EncodeCredentials(m_settings.strLogin + ":" + m_settings.strPassword))
            return {};
    } else if (AuthNameEquals(strScheme, "Digest") && m_settings.mode != CameraAuthMode::Basic) {
        if (DigestPasses(strValue, PathOf(strRequest), bStale))
            return {};
    }
    return Refusal(bStale);
}

bool CCameraAuthenticator::DigestPasses(const std::string& strValue, const std::string& strPath,
                                        bool& bStale) {
    // Exactly one item is accepted; none or several fail without marking stale.
    const std::vector<AuthItem> items = ParseAuthItems(strValue);
    if (items.size() != 1)
        return false;
    const auto Param = [&](const char* pszName) {
        for (const auto& [name, value] : items[0].params) {
            if (AuthNameEquals(name, pszName))
                return value;
        }
        return std::string();
    };
    const std::string strAlgorithm = Param("algorithm");
    const bool bSha256 = AuthNameEquals(strAlgorithm, "SHA-256");
    // A missing algorithm parameter is empty and matches neither name, so the client must name MD5
    // or, when enabled, SHA-256.
    if ((bSha256 && !m_settings.bSha256) || (!bSha256 && !AuthNameEquals(strAlgorithm, "MD5")))
        return false;
    if (Param("username") != m_settings.strLogin || Param("realm") != kRealm ||
        Param("uri") != strPath || Param("qop") != "auth" || Param("opaque") != kOpaque)
        return false;
    const std::string strNonce = Param("nonce");
    const std::string strCount = Param("nc");
    const std::string strCnonce = Param("cnonce");
    const std::string& strHa1 = bSha256 ? m_strHa1Sha256 : m_strHa1Md5;
    const std::string strHa2 = Hash(bSha256, "GET:" + strPath);
    // The qop=auth response hashes HA1:nonce:nc:cnonce:auth:HA2, where HA2 always hashes the
    // method as GET with the path.
    const std::string strExpected = Hash(bSha256, strHa1 + ":" + strNonce + ":" + strCount + ":" +
                                                      strCnonce + ":auth:" + strHa2);
    if (strCount.size() != 8 || strCnonce.empty() || Param("response") != strExpected)
        return false;
    // The password is right. A nonce we no longer know, used up or too old is stale: the
    // client may retry with the new one.
    NonceState* pState = nullptr;
    for (auto& entry : m_nonces) {
        if (entry.second.first == strNonce)
            pState = &entry.second.second;
    }
    // Staleness is checked only after the response matched, so stale=true reaches only a client
    // with the right password. With nNonceUses 2, the third use is stale, and a nonce evicted from
    // m_nonces counts as unknown.
    if (pState == nullptr ||
        (m_settings.nNonceUses > 0 && pState->nUses >= m_settings.nNonceUses) ||
        (m_settings.nonceLifetime.count() > 0 &&
         std::chrono::steady_clock::now() - pState->issued >= m_settings.nonceLifetime)) {
        bStale = true;
        return false;
    }
    // Each use of a nonce must count up: a repeated count is a replay.
    const unsigned long nCount = std::strtoul(strCount.c_str(), nullptr, 16);
    if (nCount <= pState->nLastCount)
        return false;
    pState->nLastCount = nCount;
    ++pState->nUses;
    return true;
}

std::string CCameraAuthenticator::Refusal(bool bStale) {
    unsigned char random[12];
    crypto::RandomBytes(random, sizeof random);
    // The serial plus 12 random bytes gives a nonce such as "3-" followed by 24 hex digits, and
    // the serial keeps each one distinct.
    const std::string strNonce =
        std::to_string(++m_nNonceSerial) + "-" + crypto::ToHex(random, sizeof random);
    m_nonces[m_nNonceSerial] = {strNonce, NonceState()};
    constexpr std::size_t kNoncesKept = 64; // a simulator runs for hours
    // m_nonces is ordered by serial, so begin() is the oldest. The 65th nonce evicts the first,
    // and a client still holding that one is then told stale.
    if (m_nonces.size() > kNoncesKept)
        m_nonces.erase(m_nonces.begin());

    std::string strReply = "HTTP/1.1 401 Unauthorized\r\n";
    if (m_settings.nHeaderPadding > 0)
        strReply += "X-Padding: " + std::string(m_settings.nHeaderPadding, 'p') + "\r\n";
    const auto Challenge = [&](const char* pszAlgorithm) {
        return std::string("WWW-Authenticate: Digest realm=\"") + kRealm +
               "\", qop=\"auth\", algorithm=" + pszAlgorithm + ", nonce=\"" + strNonce +
               "\", opaque=\"" + kOpaque + "\"" + (bStale ? ", stale=true" : "") + "\r\n";
    };
    // Basic mode offers only Basic, Digest offers SHA-256 (when enabled), then MD5, then Basic,
    // and DigestOnly offers the Digest challenges alone. Mode None never gets here because Check
    // returns first.
    if (m_settings.mode != CameraAuthMode::Basic) {
        if (m_settings.bSha256)
            strReply += Challenge("SHA-256");
        strReply += Challenge("MD5");
    }
    if (m_settings.mode == CameraAuthMode::Basic || m_settings.mode == CameraAuthMode::Digest)
        strReply += std::string("WWW-Authenticate: Basic realm=\"") + kRealm + "\"\r\n";
    return strReply + "Content-Length: 0\r\nConnection: close\r\n\r\n";
}
