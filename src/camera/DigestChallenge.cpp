#include "camera/DigestChallenge.h"

#include <cctype>
#include <utility>

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// tchar of RFC 7230.
bool IsTokenChar(char c) {
    if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80)
        return true;
    for (char allowed : std::string_view("!#$%&'*+-.^_`|~")) {
        if (c == allowed)
            return true;
    }
    return false;
}

bool HasControl(std::string_view text) {
    for (char c : text) {
        const unsigned char b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\t') || b == 0x7F)
            return true;
    }
    return false;
}

// Reads the auth-scheme / auth-param grammar of RFC 7235 from left to right. Every step
// either consumes text or reports that it could not, so no input can make it loop.
class CChallengeReader {
public:
    explicit CChallengeReader(std::string_view text) : m_text(text) {}

    bool AtEnd() const { return m_nPos >= m_text.size(); }

    // Moves to the next challenge's scheme and returns it; empty at the end of the text.
    std::string_view NextScheme() {
        for (;;) {
            while (!AtEnd() && (IsSpace(Peek()) || Peek() == ','))
                ++m_nPos;
            if (AtEnd())
                return {};
            const std::string_view scheme = Token();
            if (!scheme.empty())
                return scheme;
            ++m_nPos; // a byte that cannot start a scheme
        }
    }

    // The parameters after a scheme, up to the next challenge or the end of the text.
    std::vector<std::pair<std::string_view, std::string>> Params() {
        std::vector<std::pair<std::string_view, std::string>> params;
        for (;;) {
            const std::size_t nStart = m_nPos;
            SkipSpace();
            const std::string_view name = Token();
            SkipSpace();
            if (name.empty() || AtEnd() || Peek() != '=') {
                m_nPos = nStart; // the next challenge's scheme (or a token68): not ours
                return params;
            }
            ++m_nPos; // '='
            SkipSpace();
            params.emplace_back(name, Value());
            SkipSpace();
            if (AtEnd())
                return params;
            if (Peek() != ',') {
                // Not a list separator: skip the rest of this item.
                while (!AtEnd() && Peek() != ',')
                    ++m_nPos;
            }
            if (!AtEnd())
                ++m_nPos; // ','
        }
    }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    char Peek() const { return m_text[m_nPos]; }
    void SkipSpace() {
        while (!AtEnd() && IsSpace(Peek()))
            ++m_nPos;
    }
    std::string_view Token() {
        const std::size_t nStart = m_nPos;
        while (!AtEnd() && IsTokenChar(Peek()))
            ++m_nPos;
        return m_text.substr(nStart, m_nPos - nStart);
    }
    // A quoted-string (backslash escapes the next byte; an unterminated one runs to the end)
    // or a token.
    std::string Value() {
        if (AtEnd() || Peek() != '"')
            return std::string(Token());
        ++m_nPos;
        std::string value;
        while (!AtEnd() && Peek() != '"') {
            if (Peek() == '\\' && m_nPos + 1 < m_text.size())
                ++m_nPos;
            value += Peek();
            ++m_nPos;
        }
        if (!AtEnd())
            ++m_nPos; // closing quote
        return value;
    }

    std::string_view m_text;
    std::size_t m_nPos = 0;
};

bool ParseAlgorithm(std::string_view text, DigestAlgorithm& algorithm) {
    const std::pair<std::string_view, DigestAlgorithm> kNames[] = {
        {"MD5", DigestAlgorithm::Md5},
        {"MD5-sess", DigestAlgorithm::Md5Sess},
        {"SHA-256", DigestAlgorithm::Sha256},
        {"SHA-256-sess", DigestAlgorithm::Sha256Sess},
    };
    for (const auto& [name, value] : kNames) {
        if (EqualsIgnoreCase(text, name)) {
            algorithm = value;
            return true;
        }
    }
    return false;
}

// The qop list: "auth" wins over "auth-int"; false when neither is in it.
bool ParseQop(std::string_view list, DigestQop& qop) {
    bool bAuthInt = false;
    while (!list.empty()) {
        const std::size_t nComma = list.find(',');
        std::string_view item = list.substr(0, nComma);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t'))
            item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t'))
            item.remove_suffix(1);
        if (EqualsIgnoreCase(item, "auth")) {
            qop = DigestQop::Auth;
            return true;
        }
        bAuthInt = bAuthInt || EqualsIgnoreCase(item, "auth-int");
        list = nComma == std::string_view::npos ? std::string_view() : list.substr(nComma + 1);
    }
    if (bAuthInt)
        qop = DigestQop::AuthInt;
    return bAuthInt;
}

bool IsSession(DigestAlgorithm algorithm) {
    return algorithm == DigestAlgorithm::Md5Sess || algorithm == DigestAlgorithm::Sha256Sess;
}

// False when the challenge cannot be answered.
bool BuildChallenge(const std::vector<std::pair<std::string_view, std::string>>& params,
                    DigestChallenge& challenge) {
    bool bNonce = false;
    bool bQop = false;
    std::vector<std::string_view> seen;
    for (const auto& [paramName, paramValue] : params) {
        // A repeated parameter keeps its first value.
        bool bRepeated = false;
        for (std::string_view name : seen)
            bRepeated = bRepeated || EqualsIgnoreCase(name, paramName);
        if (bRepeated)
            continue;
        seen.push_back(paramName);

        if (EqualsIgnoreCase(paramName, "realm")) {
            challenge.strRealm = paramValue;
        } else if (EqualsIgnoreCase(paramName, "nonce")) {
            challenge.strNonce = paramValue;
            bNonce = true;
        } else if (EqualsIgnoreCase(paramName, "opaque")) {
            challenge.strOpaque = paramValue;
            challenge.bOpaqueGiven = true;
        } else if (EqualsIgnoreCase(paramName, "algorithm")) {
            if (!ParseAlgorithm(paramValue, challenge.algorithm))
                return false;
            challenge.bAlgorithmGiven = true;
        } else if (EqualsIgnoreCase(paramName, "qop")) {
            if (!ParseQop(paramValue, challenge.qop))
                return false;
            bQop = true;
        } else if (EqualsIgnoreCase(paramName, "stale")) {
            challenge.bStale = EqualsIgnoreCase(paramValue, "true");
        } else if (EqualsIgnoreCase(paramName, "userhash")) {
            challenge.bUserhash = EqualsIgnoreCase(paramValue, "true");
        } else if (EqualsIgnoreCase(paramName, "charset")) {
            challenge.bUtf8 = EqualsIgnoreCase(paramValue, "UTF-8");
        }
    }
    // A value echoed in the answer must not carry a line break or any other control byte
    // into the request's header block.
    if (HasControl(challenge.strRealm) || HasControl(challenge.strNonce) ||
        HasControl(challenge.strOpaque))
        return false;
    return bNonce && (bQop || !IsSession(challenge.algorithm));
}

int Strength(DigestAlgorithm algorithm) {
    switch (algorithm) {
    case DigestAlgorithm::Sha256:
        return 4;
    case DigestAlgorithm::Sha256Sess:
        return 3;
    case DigestAlgorithm::Md5:
        return 2;
    case DigestAlgorithm::Md5Sess:
        return 1;
    }
    return 0;
}

} // namespace

std::vector<AuthItem> ParseAuthItems(std::string_view text) {
    std::vector<AuthItem> items;
    CChallengeReader reader(text);
    for (;;) {
        AuthItem item;
        item.scheme = reader.NextScheme();
        if (item.scheme.empty())
            return items;
        item.params = reader.Params();
        items.push_back(std::move(item));
    }
}

bool AuthNameEquals(std::string_view a, std::string_view b) {
    return EqualsIgnoreCase(a, b);
}

std::vector<DigestChallenge> ParseDigestChallenges(std::string_view text) {
    std::vector<DigestChallenge> challenges;
    for (const AuthItem& item : ParseAuthItems(text)) {
        DigestChallenge challenge;
        if (EqualsIgnoreCase(item.scheme, "Digest") && BuildChallenge(item.params, challenge))
            challenges.push_back(std::move(challenge));
    }
    return challenges;
}

const DigestChallenge* StrongestDigestChallenge(const std::vector<DigestChallenge>& challenges) {
    const DigestChallenge* pBest = nullptr;
    for (const DigestChallenge& challenge : challenges) {
        if (pBest == nullptr || Strength(challenge.algorithm) > Strength(pBest->algorithm))
            pBest = &challenge;
    }
    return pBest;
}
