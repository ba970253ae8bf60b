/*
 * Builds the Authorization value of HTTP Digest from a parsed challenge, a login, a password, a
 * URI, a cnonce and a count. BuildDigestAuthorization answers one request from scratch.
 * CDigestSession keeps the challenge and computes HA1 once in Remember, then draws a fresh 16-byte
 * cnonce and raises the nonce count for each NextAuthorization. Both paths go through
 * AuthorizationFromHa1, which derives the session HA1, HA2 and the response with the challenge's
 * hash and writes the header fields. Any failing hash yields an empty text.
 */
#include "camera/DigestAuthorization.h"

#include "camera/Crypto.h"

#include <cctype>
#include <cstdio>

namespace {

crypto::Hash HashOf(DigestAlgorithm algorithm) {
    // SHA-256 and SHA-256-sess hash with SHA-256; every other algorithm value uses MD5.
    return algorithm == DigestAlgorithm::Sha256 || algorithm == DigestAlgorithm::Sha256Sess
               ? crypto::Hash::Sha256
               : crypto::Hash::Md5;
}

const char* AlgorithmName(DigestAlgorithm algorithm) {
    switch (algorithm) {
    case DigestAlgorithm::Md5:
        return "MD5";
    case DigestAlgorithm::Md5Sess:
        return "MD5-sess";
    case DigestAlgorithm::Sha256:
        return "SHA-256";
    case DigestAlgorithm::Sha256Sess:
        return "SHA-256-sess";
    }
    // Reached only for a value outside the four cases; the header then names MD5, which matches
    // the hash HashOf picks for it.
    return "MD5";
}

bool IsControl(unsigned char c) {
    // Tab is allowed. Bytes of 0x80 and above do not count as control, so a UTF-8 login stays in a
    // quoted-string.
    return (c < 0x20 && c != '\t') || c == 0x7F;
}

// A quoted-string: backslash before '"' and '\'. Control characters cannot be sent in one.
std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        // For example, a"b\c becomes "a\"b\\c".
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

// The ext-value of RFC 8187 for a user name that no quoted-string can carry.
std::string ExtValue(std::string_view text, bool bUtf8) {
    static const char kDigits[] = "0123456789ABCDEF";
    // The charset prefix follows the challenge's bUtf8 flag.
    std::string value = bUtf8 ? "UTF-8''" : "ISO-8859-1''";
    for (char c : text) {
        const unsigned char b = static_cast<unsigned char>(c);
        // Testing b < 0x80 first keeps every byte of 0x80 and above escaped, whatever isalnum
        // reports for it. Escapes use upper-case hex, so a space becomes %20 and a line feed %0A.
        if ((b < 0x80 && std::isalnum(b)) ||
            std::string_view("!#$&+-.^_`|~").find(c) != std::string_view::npos) {
            value += c;
        } else {
            value += '%';
            value += kDigits[b >> 4];
            value += kDigits[b & 0x0F];
        }
    }
    return value;
}

bool HasControl(std::string_view text) {
    for (char c : text) {
        if (IsControl(static_cast<unsigned char>(c)))
            return true;
    }
    return false;
}

// HA1 before the session step: the hash of "login:realm:password", the same for every
// request answering one challenge.
bool UserHash(const DigestChallenge& challenge, std::string_view strLogin,
              std::string_view strPassword, std::string& strHa1) {
    return crypto::HashHex(
        HashOf(challenge.algorithm),
        std::string(strLogin) + ":" + challenge.strRealm + ":" + std::string(strPassword), strHa1);
}

// The Authorization value from the challenge's HA1 (UserHash), which it does not check.
std::string AuthorizationFromHa1(const DigestChallenge& challenge, std::string strHa1,
                                 std::string_view strLogin, std::string_view strUri,
                                 std::string_view strCnonce, std::uint32_t nCount) {
    const crypto::Hash hash = HashOf(challenge.algorithm);
    const bool bSession = challenge.algorithm == DigestAlgorithm::Md5Sess ||
                          challenge.algorithm == DigestAlgorithm::Sha256Sess;
    char countText[9];
    // The count is eight lower-case hex digits; for example, 1 gives 00000001 and 255 gives
    // 000000ff.
    std::snprintf(countText, sizeof countText, "%08x", static_cast<unsigned>(nCount));
    const char* pszQop = challenge.qop == DigestQop::Auth      ? "auth"
                         : challenge.qop == DigestQop::AuthInt ? "auth-int"
                                                               : "";

    std::string strHa2, strResponse, strBodyHash, strUserHash;
    const std::string& strRealm = challenge.strRealm;
    // For the -sess algorithms, HA1 is rehashed as hash(HA1:nonce:cnonce) on every call because
    // the cnonce changes. strHa1 is a by-value parameter, so the session's stored HA1 stays
    // unchanged.
    if (bSession &&
        !crypto::HashHex(hash, strHa1 + ":" + challenge.strNonce + ":" + std::string(strCnonce),
                         strHa1))
        return {};
    std::string strA2 = "GET:" + std::string(strUri);
    // auth-int covers the body, and a GET has none, so the body hash is the hash of the empty
    // text.
    if (challenge.qop == DigestQop::AuthInt) {
        if (!crypto::HashHex(hash, "", strBodyHash))
            return {};
        strA2 += ":" + strBodyHash;
    }
    if (!crypto::HashHex(hash, strA2, strHa2))
        return {};
    // Without qop the response hashes HA1:nonce:HA2; with qop, nc, cnonce and qop are inserted
    // between the nonce and HA2.
    const std::string strMiddle =
        challenge.qop == DigestQop::None
            ? challenge.strNonce
            : challenge.strNonce + ":" + countText + ":" + std::string(strCnonce) + ":" + pszQop;
    if (!crypto::HashHex(hash, strHa1 + ":" + strMiddle + ":" + strHa2, strResponse))
        return {};

    std::string value = "Digest ";
    // With userhash, hash(login:realm) replaces the name. A login holding control characters goes
    // as a username* ext-value, since no quoted-string can carry them. Otherwise the plain quoted
    // login is sent.
    if (challenge.bUserhash) {
        if (!crypto::HashHex(hash, std::string(strLogin) + ":" + strRealm, strUserHash))
            return {};
        value += "username=" + Quoted(strUserHash);
    } else if (HasControl(strLogin)) {
        value += "username*=" + ExtValue(strLogin, challenge.bUtf8);
    } else {
        value += "username=" + Quoted(strLogin);
    }
    value += ", realm=" + Quoted(strRealm) + ", uri=" + Quoted(strUri);
    // The algorithm and opaque fields are echoed only when the challenge carried them.
    if (challenge.bAlgorithmGiven)
        value += std::string(", algorithm=") + AlgorithmName(challenge.algorithm);
    value += ", nonce=" + Quoted(challenge.strNonce);
    if (challenge.qop != DigestQop::None) {
        value +=
            std::string(", nc=") + countText + ", cnonce=" + Quoted(strCnonce) + ", qop=" + pszQop;
    }
    value += ", response=" + Quoted(strResponse);
    if (challenge.bOpaqueGiven)
        value += ", opaque=" + Quoted(challenge.strOpaque);
    if (challenge.bUserhash)
        value += ", userhash=true";
    return value;
}

} // namespace

std::string BuildDigestAuthorization(const DigestChallenge& challenge, std::string_view strLogin,
                                     std::string_view strPassword, std::string_view strUri,
                                     std::string_view strCnonce, std::uint32_t nCount) {
    std::string strHa1;
    if (!UserHash(challenge, strLogin, strPassword, strHa1))
        return {};
    return AuthorizationFromHa1(challenge, std::move(strHa1), strLogin, strUri, strCnonce, nCount);
}

void CDigestSession::Remember(const DigestChallenge& challenge) {
    m_challenge = challenge;
    m_bHasChallenge = true;
    // A new challenge restarts the nonce count, so the first request after it sends nc 00000001.
    m_nCount = 0;
    // Computed once per challenge; left empty when the platform failed, and tried again then.
    if (!UserHash(m_challenge, m_strLogin, m_strPassword, m_strHa1))
        m_strHa1.clear();
}

std::string CDigestSession::NextAuthorization(std::string_view strUri) {
    unsigned char random[16];
    // Drawing the cnonce first means a failure here returns before the count is touched.
    if (!crypto::RandomBytes(random, sizeof random))
        return {};
    // Retries HA1 if Remember's attempt failed.
    if (m_strHa1.empty() && !UserHash(m_challenge, m_strLogin, m_strPassword, m_strHa1))
        return {};
    // The count rises only after both checks pass, so failed calls skip no numbers.
    ++m_nCount;
    return AuthorizationFromHa1(m_challenge, m_strHa1, m_strLogin, strUri,
                                crypto::ToHex(random, sizeof random), m_nCount);
}
