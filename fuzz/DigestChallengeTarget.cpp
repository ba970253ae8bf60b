// A camera's WWW-Authenticate values, straight from the network: parsed into the Digest
// challenges this component can answer, the strongest chosen and answered. No challenge
// kept echoes a control byte; the answer is one header value (no line
// break, no control byte but tab) and names the challenge's realm and nonce.
// Input: the header values as they arrive.

#include "FuzzChecks.h"
#include "camera/DigestAuthorization.h"
#include "camera/DigestChallenge.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const std::string_view text(reinterpret_cast<const char*>(pData), nSize);
    ParseAuthItems(text);
    const std::vector<DigestChallenge> challenges = ParseDigestChallenges(text);
    for (const DigestChallenge& challenge : challenges) {
        for (const std::string* pValue :
             {&challenge.strRealm, &challenge.strNonce, &challenge.strOpaque})
            FuzzCheck(!HasControlBesideLineEnds(*pValue) &&
                          pValue->find_first_of("\r\n") == std::string::npos,
                      "a kept challenge echoes no control byte");
    }
    const DigestChallenge* pChallenge = StrongestDigestChallenge(challenges);
    FuzzCheck((pChallenge == nullptr) == challenges.empty(), "a non-empty list has a strongest");
    if (!pChallenge)
        return 0;
    CDigestSession session("admin", "12345");
    session.Remember(*pChallenge);
    const std::string strAuthorization = session.NextAuthorization("/p?x=1");
    FuzzCheck(!HasControlBesideLineEnds(strAuthorization) &&
                  strAuthorization.find_first_of("\r\n") == std::string::npos,
              "the answer is one header value");
    if (!strAuthorization.empty())
        FuzzCheck(strAuthorization.rfind("Digest ", 0) == 0, "the answer is a Digest value");
    return 0;
}
