#pragma once
// The Authorization value that answers a Digest challenge, and the per-camera memory that
// lets later requests answer at once instead of waiting for a 401 each time.

#include "camera/DigestChallenge.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// "Digest username=..., ..." for a GET of strUri, with the given client nonce and nonce
// count (ignored in the RFC 2069 form, which has neither). The login and password are sent
// as the same bytes Basic sends. Empty when the platform could not compute a hash.
std::string BuildDigestAuthorization(const DigestChallenge& challenge, std::string_view strLogin,
                                     std::string_view strPassword, std::string_view strUri,
                                     std::string_view strCnonce, std::uint32_t nCount);

// One camera's Digest state: the challenge it last sent and how often its nonce was used.
class CDigestSession {
public:
    CDigestSession(std::string strLogin, std::string strPassword)
        : m_strLogin(std::move(strLogin)), m_strPassword(std::move(strPassword)) {}
    // A copy starts without a challenge: two objects counting one nonce would send the same
    // count twice, which a camera takes for a replay.
    CDigestSession(const CDigestSession& source)
        : m_strLogin(source.m_strLogin), m_strPassword(source.m_strPassword) {}
    CDigestSession& operator=(const CDigestSession&) = delete;

    bool HasChallenge() const { return m_bHasChallenge; }
    const DigestChallenge& Challenge() const { return m_challenge; }

    // Remembers a new challenge; its nonce starts counting from 1 again.
    void Remember(const DigestChallenge& challenge);
    // The value for the next request to strUri: a fresh client nonce, the count one up.
    // Empty when the platform's random numbers or hashes failed.
    std::string NextAuthorization(std::string_view strUri);

private:
    std::string m_strLogin;
    std::string m_strPassword;
    bool m_bHasChallenge = false;
    DigestChallenge m_challenge;
    std::uint32_t m_nCount = 0;
    std::string m_strHa1; // of the challenge kept: the same for every request answering it
};
