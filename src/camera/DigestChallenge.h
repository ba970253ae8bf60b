#pragma once
// The Digest challenges of a camera's 401 reply (RFC 7616, with the RFC 2617 and RFC 2069
// forms older firmware still sends). Portable and free of I/O: the text comes straight from
// the network, so this is the part that must take any bytes without harm.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One challenge (WWW-Authenticate) or one set of credentials (Authorization) as RFC 7235
// writes them: a scheme and its name=value parameters, values unquoted. The views point
// into the parsed text.
struct AuthItem {
    std::string_view scheme;
    std::vector<std::pair<std::string_view, std::string>> params;
};

// Every item of the text, in order. Malformed text ends or skips an item, never the list.
std::vector<AuthItem> ParseAuthItems(std::string_view text);

// Case-insensitive comparison of ASCII names (schemes, parameters, algorithms).
bool AuthNameEquals(std::string_view a, std::string_view b);

enum class DigestAlgorithm { Md5, Md5Sess, Sha256, Sha256Sess };

enum class DigestQop {
    None,    // no qop offered: the RFC 2069 response, without cnonce and nc
    Auth,    // "auth" offered, alone or beside "auth-int"
    AuthInt, // only "auth-int": a GET has no body, so the body's hash is that of nothing
};

struct DigestChallenge {
    DigestAlgorithm algorithm = DigestAlgorithm::Md5;
    bool bAlgorithmGiven = false; // echoed in the answer only when the camera named one
    DigestQop qop = DigestQop::None;
    std::string strRealm;
    std::string strNonce;
    bool bOpaqueGiven = false; // an empty opaque is still echoed
    std::string strOpaque;
    bool bStale = false;    // the last answer had a valid password but an old nonce
    bool bUserhash = false; // the camera wants the user name hashed with the realm
    bool bUtf8 = false;     // charset=UTF-8
};

// Every Digest challenge this component can answer, in the order given, from the values of
// a reply's WWW-Authenticate fields (several fields may be joined with ", "). Challenges of
// other schemes are passed over, and so are Digest challenges without a nonce, with an
// algorithm or qop this component does not know, a realm, nonce or opaque with a
// control byte (they are echoed into the request), or a session algorithm without qop (its
// cnonce could not be sent). Names and the scheme compare without regard to case; values may
// be quoted or bare tokens; malformed text ends or skips a challenge, never the whole list.
std::vector<DigestChallenge> ParseDigestChallenges(std::string_view text);

// The challenge to answer: the first of the strongest algorithm in the order SHA-256,
// SHA-256-sess, MD5, MD5-sess. Null when the list is empty.
const DigestChallenge* StrongestDigestChallenge(const std::vector<DigestChallenge>& challenges);
