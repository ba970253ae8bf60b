/*
 * Tests turn WWW-Authenticate challenge text into Digest Authorization values.
 * ParseDigestChallenges splits the text into DigestChallenge entries, StrongestDigestChallenge
 * picks the one to answer or gives null when none can be answered, and BuildDigestAuthorization
 * writes the header value from a challenge, login, password, uri, client nonce and nonce count.
 * CDigestSession wraps the last step: after Remember takes a challenge, each NextAuthorization
 * call gives the next count for that nonce and a different client nonce. The hash checks pin both
 * algorithms on empty input.
 */
#include "camera/Crypto.h"
#include "camera/DigestAuthorization.h"
#include "camera/DigestChallenge.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The example of RFC 7616 section 3.9.1: the published responses for MD5 and SHA-256.
TEST(DigestAuthorization, GivesThePublishedResponsesOfTheRfcExample) {
    // The text names MD5 exactly once, as the algorithm value, so the loop can swap that word and
    // reuse one challenge for both algorithms.
    const std::string strChallenges =
        "Digest realm=\"http-auth@example.org\", qop=\"auth, auth-int\", algorithm=MD5, "
        "nonce=\"7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v\", "
        "opaque=\"FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS\"";
    const char kCnonce[] = "f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ";
    // The fields that are the same for both algorithms, in the order they follow the algorithm
    // field; the trailing ", " lets response follow directly.
    const char kTail[] = "nonce=\"7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v\", nc=00000001, "
                         "cnonce=\"f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ\", qop=auth, ";
    // opaque is written last, after response, and only because the challenge carried one.
    const char kOpaque[] = "opaque=\"FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS\"";
    // MD5 responses are 32 hex digits and SHA-256 ones 64, two digits per digest byte.
    const struct {
        const char* pszAlgorithm;
        const char* pszResponse;
    } kCases[] = {
        {"MD5", "8ca523f5e9506fed4657c9700eebdbec"},
        {"SHA-256", "753927fa0e85d155564e2e272a28d1802ca10daf4496794697cf8db5856cb6c1"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszAlgorithm);
        std::string strText = strChallenges;
        // find("MD5") hits the algorithm value, since no other field holds that text; for the MD5
        // case the replace leaves the string unchanged.
        strText.replace(strText.find("MD5"), 3, c.pszAlgorithm);
        const std::vector<DigestChallenge> challenges = ParseDigestChallenges(strText);
        // Stops this case before challenges[0] could be read from an empty vector.
        ASSERT_EQ(challenges.size(), 1u);
        // A count of 1 appears as nc=00000001, eight hex digits, and qop is answered as auth
        // although auth-int was offered too.
        EXPECT_EQ(BuildDigestAuthorization(challenges[0], "Mufasa", "Circle of Life",
                                           "/dir/index.html", kCnonce, 1),
                  std::string("Digest username=\"Mufasa\", realm=\"http-auth@example.org\", "
                              "uri=\"/dir/index.html\", algorithm=") +
                      c.pszAlgorithm + ", " + kTail + "response=\"" + c.pszResponse + "\", " +
                      kOpaque);
    }
}

// Challenge texts as cameras send them, against the Authorization value that answers them
// ("" = no Digest answer). Login "admin", password "12345", uri "/p?x=1", cnonce "0a4f113b",
// first use of the nonce.
TEST(DigestAuthorization, AnswersEachChallengeTextWithItsAuthorizationValue) {
    // Cases with an empty expected value are those StrongestDigestChallenge must refuse. The stale
    // and userhash cases expect the same response: hashing the user name changes only the username
    // field, and neither stale nor charset is echoed.
    const struct {
        const char* pszName;
        const char* pszChallenges;
        const char* pszAuthorization;
    } kCases[] = {
        {"several challenges: the strongest wins, other schemes are passed over",
         "Basic realm=\"cam\", Digest realm=\"a\", nonce=\"n1\", algorithm=MD5, qop=\"auth\", "
         "Digest realm=\"a\", nonce=\"n2\", algorithm=SHA-256, qop=\"auth\"",
         "Digest username=\"admin\", realm=\"a\", uri=\"/p?x=1\", algorithm=SHA-256, "
         "nonce=\"n2\", nc=00000001, cnonce=\"0a4f113b\", qop=auth, "
         "response=\"d7bf87518eb3e562c0f25f08dd5b95728a6febbbf0906d22f62e00a5e97d9765\""},
        {"odd spacing and case, auth listed after auth-int",
         "dIgEsT   REALM = \"a\" ,NONCE=n1,  QOP = \"auth-int, auth\" ,ALGORITHM=md5-SESS",
         "Digest username=\"admin\", realm=\"a\", uri=\"/p?x=1\", algorithm=MD5-sess, "
         "nonce=\"n1\", nc=00000001, cnonce=\"0a4f113b\", qop=auth, "
         "response=\"d54b06edd499b857d40cf136c35a4985\""},
        {"unquoted values", "Digest realm=cam, nonce=abc123, qop=auth",
         "Digest username=\"admin\", realm=\"cam\", uri=\"/p?x=1\", nonce=\"abc123\", "
         "nc=00000001, cnonce=\"0a4f113b\", qop=auth, "
         "response=\"ac4eaf0f3b5ab0b10dc65e68bcad5a0d\""},
        {"no qop: the RFC 2069 form without nc and cnonce", "Digest realm=\"r\", nonce=\"n\"",
         "Digest username=\"admin\", realm=\"r\", uri=\"/p?x=1\", nonce=\"n\", "
         "response=\"b6fd4c44adf6f4d70809ef44d0ccffc0\""},
        {"stale, and an empty opaque echoed",
         "Digest realm=\"r\", nonce=\"n\", opaque=\"\", stale=TRUE, algorithm=SHA-256, "
         "qop=\"auth\"",
         "Digest username=\"admin\", realm=\"r\", uri=\"/p?x=1\", algorithm=SHA-256, "
         "nonce=\"n\", nc=00000001, cnonce=\"0a4f113b\", qop=auth, "
         "response=\"c0b71b3391c9143dac04c54e348194d0cc44f2b0e668e82cad0a900ea08c66b1\", "
         "opaque=\"\""},
        {"only auth-int: the hash of an empty body",
         "Digest realm=\"r\", nonce=\"n\", qop=\"auth-int\"",
         "Digest username=\"admin\", realm=\"r\", uri=\"/p?x=1\", nonce=\"n\", nc=00000001, "
         "cnonce=\"0a4f113b\", qop=auth-int, response=\"ce96f15af6b8d529f256edcacfb8b56f\""},
        {"userhash and charset",
         "Digest realm=\"r\", nonce=\"n\", qop=auth, algorithm=SHA-256, userhash=true, "
         "charset=UTF-8",
         "Digest username=\"4fab2ae5bbece1f4db6b54d6f828c6efda021416ebe55c421969336742cd2888\", "
         "realm=\"r\", uri=\"/p?x=1\", algorithm=SHA-256, nonce=\"n\", nc=00000001, "
         "cnonce=\"0a4f113b\", qop=auth, "
         "response=\"c0b71b3391c9143dac04c54e348194d0cc44f2b0e668e82cad0a900ea08c66b1\", "
         "userhash=true"},
        {"escapes in a quoted realm are read and written back",
         "Digest realm=\"a \\\"q\\\" \\\\r\", nonce=\"n\", qop=auth",
         "Digest username=\"admin\", realm=\"a \\\"q\\\" \\\\r\", uri=\"/p?x=1\", nonce=\"n\", "
         "nc=00000001, cnonce=\"0a4f113b\", qop=auth, "
         "response=\"56488c8687231c5ba661ba2c33292f16\""},
        {"unknown algorithm", "Digest realm=\"r\", nonce=\"n\", algorithm=SHA-512-256", ""},
        {"unknown qop only", "Digest realm=\"r\", nonce=\"n\", qop=\"auth-conf\"", ""},
        {"session algorithm without qop", "Digest realm=\"r\", nonce=\"n\", algorithm=MD5-sess",
         ""},
        {"no nonce", "Digest realm=\"r\", qop=auth", ""},
        {"Basic only", "Basic realm=\"r\", charset=\"UTF-8\"", ""},
        {"a line break in the nonce", "Digest realm=\"r\", nonce=\"n\r\nX-Injected: 1\"", ""},
        {"empty text", "", ""},
        {"garbage", "\"\"=,,=Digest", ""},
    };
    // Every case uses the same login, password, uri, cnonce and count, so only the challenge text
    // varies the answer.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszName);
        const std::vector<DigestChallenge> challenges = ParseDigestChallenges(c.pszChallenges);
        // A null result stands for no answerable challenge and is compared as the empty string.
        const DigestChallenge* pChallenge = StrongestDigestChallenge(challenges);
        const std::string strAnswer =
            pChallenge
                ? BuildDigestAuthorization(*pChallenge, "admin", "12345", "/p?x=1", "0a4f113b", 1)
                : "";
        EXPECT_EQ(strAnswer, c.pszAuthorization);
    }
}

// Inside quotes the user name has its quote and backslash escaped with a backslash. A name with CR
// LF is instead sent as username* with ISO-8859-1 and percent escapes, so no raw line break
// reaches the header.
TEST(DigestAuthorization, QuotesTheUserNameAndPercentEncodesOneWithControlBytes) {
    const DigestChallenge challenge = ParseDigestChallenges("Digest realm=r, nonce=n, qop=auth")[0];
    EXPECT_EQ(BuildDigestAuthorization(challenge, "a\"b\\c", "12345", "/p?x=1", "0a4f113b", 1),
              "Digest username=\"a\\\"b\\\\c\", realm=\"r\", uri=\"/p?x=1\", nonce=\"n\", "
              "nc=00000001, cnonce=\"0a4f113b\", qop=auth, "
              "response=\"b54566988d12ea9f184cf892f8fe93f5\"");
    const std::string strAnswer =
        BuildDigestAuthorization(challenge, "a\r\nb", "12345", "/p", "c", 1);
    EXPECT_EQ(strAnswer.find('\r'), std::string::npos);
    // rfind with position 0 only matches at the start, so this checks that the value begins with
    // the username* form.
    EXPECT_EQ(strAnswer.rfind("Digest username*=ISO-8859-1''a%0D%0Ab, realm=", 0), 0u);
}

// The nonce count runs per nonce: two answers to n1 give 1 then 2, and remembering n2 restarts at
// 1.
TEST(DigestSession, CountsEachNonceFromOneWithAFreshClientNonceEachTime) {
    CDigestSession session("admin", "12345");
    // A new session holds no challenge until Remember is called.
    EXPECT_FALSE(session.HasChallenge());
    session.Remember(ParseDigestChallenges("Digest realm=r, nonce=n1, qop=auth")[0]);
    const std::string strFirst = session.NextAuthorization("/a");
    const std::string strSecond = session.NextAuthorization("/a");
    EXPECT_NE(strFirst.find("nc=00000001"), std::string::npos) << strFirst;
    EXPECT_NE(strSecond.find("nc=00000002"), std::string::npos) << strSecond;
    // Takes the text between cnonce=" and the next quote; 8 is the length of cnonce=".
    const auto Cnonce = [](const std::string& s) {
        const std::size_t nStart = s.find("cnonce=\"") + 8;
        return s.substr(nStart, s.find('"', nStart) - nStart);
    };
    // The session's client nonce is 32 characters long, unlike the fixed value passed in the other
    // tests.
    EXPECT_EQ(Cnonce(strFirst).size(), 32u);
    EXPECT_NE(Cnonce(strFirst), Cnonce(strSecond));

    session.Remember(ParseDigestChallenges("Digest realm=r, nonce=n2, qop=auth")[0]);
    const std::string strAfterNewNonce = session.NextAuthorization("/a");
    EXPECT_NE(strAfterNewNonce.find("nonce=\"n2\", nc=00000001"), std::string::npos);
}

// The session keeps the hash of login, realm and password per challenge: a new challenge
// with another realm or algorithm must not be answered with the old one.
TEST(DigestSession, AnswersEachNewChallengeWithItsOwnRealmAndAlgorithm) {
    // Each challenge changes the realm, the algorithm or both from the previous one, so any reused
    // hash shows as a mismatch.
    const char* const kChallenges[] = {
        "Digest realm=r1, nonce=n1, qop=auth",
        "Digest realm=r2, nonce=n2, qop=auth",
        "Digest realm=r2, nonce=n3, qop=auth, algorithm=SHA-256",
        "Digest realm=r3, nonce=n4, qop=auth, algorithm=SHA-256-sess",
    };
    CDigestSession session("admin", "12345");
    for (const char* pszChallenge : kChallenges) {
        SCOPED_TRACE(pszChallenge);
        const DigestChallenge challenge = ParseDigestChallenges(pszChallenge)[0];
        session.Remember(challenge);
        // Counts 1 and 2 match the nc the session writes for the first and second answer to each
        // nonce.
        for (std::uint32_t nCount = 1; nCount <= 2; ++nCount) {
            const std::string strAnswer = session.NextAuthorization("/a");
            const std::size_t nStart = strAnswer.find("cnonce=\"") + 8;
            const std::string strCnonce =
                strAnswer.substr(nStart, strAnswer.find('"', nStart) - nStart);
            // Rebuilding with the session's own client nonce and count must give the identical
            // text, so the session's answer depends on nothing else.
            EXPECT_EQ(strAnswer, BuildDigestAuthorization(challenge, "admin", "12345", "/a",
                                                          strCnonce, nCount));
        }
    }
}

// The auth-int case relies on the hash of an empty body, which is the hash of the empty string
// pinned here.
TEST(Crypto, HashesOfNothingAreTheKnownOnes) {
    std::string strMd5, strSha256;
    ASSERT_TRUE(crypto::HashHex(crypto::Hash::Md5, "", strMd5));
    ASSERT_TRUE(crypto::HashHex(crypto::Hash::Sha256, "", strSha256));
    EXPECT_EQ(strMd5, "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(strSha256, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

} // namespace
