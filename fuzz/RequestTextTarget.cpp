// The request text and credentials a camera receives, from fuzzer-chosen address, login,
// password and Digest challenge, once as a parameter document carries them (every ASCII
// character as a character reference, so line breaks and tabs arrive too) and once as raw
// bytes. A request is only ever built when its Host text can be sent, and then no control
// character other than the header block's own line ends reaches it: the lines are exactly
// the request line, Host, Authorization, Connection and the empty line.
// Input: address, login, password and challenge text, separated by NUL bytes.

#include "FuzzChecks.h"
#include "camera/Base64.h"
#include "camera/DigestAuthorization.h"
#include "camera/RequestTemplate.h"
#include "params/ParamDocument.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string References(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out += "&#" + std::to_string(b) + ";";
        else
            out += c;
    }
    return out;
}

std::size_t LineEnds(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = text.find("\r\n"); i != std::string_view::npos;
         i = text.find("\r\n", i + 1))
        ++n;
    return n;
}

void CheckRequest(const std::string& strIp, const std::string& strCredentials,
                  const std::string& strLogin, const std::string& strPassword,
                  std::string_view challengeText) {
    const CRequestTemplate request(strIp, strCredentials, "close");
    const bool bPlainHost = std::none_of(strIp.begin(), strIp.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b <= 0x20 || b == 0x7F;
    });
    FuzzCheck(request.IsHostSendable() == bPlainHost,
              "a Host text is sendable exactly when it has no space, control or DEL");
    if (!request.IsHostSendable())
        return;
    std::vector<std::string> texts{request.Build("/p?x=1")};
    const std::vector<DigestChallenge> challenges = ParseDigestChallenges(challengeText);
    if (const DigestChallenge* pChallenge = StrongestDigestChallenge(challenges)) {
        const std::string strAuthorization =
            BuildDigestAuthorization(*pChallenge, strLogin, strPassword, "/p?x=1", "0a4f113b", 1);
        texts.push_back(request.Build("/p?x=1", strAuthorization));
    }
    for (const std::string& text : texts) {
        FuzzCheck(!HasControlBesideLineEnds(text), "no control character reaches the request");
        FuzzCheck(LineEnds(text) == 5, "the request keeps its five lines");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const std::vector<std::string_view> parts = SplitInput(pData, nSize, 4);
    const auto part = [&](std::size_t i) {
        return i < parts.size() ? std::string(parts[i]) : std::string();
    };
    CheckRequest(part(0), EncodeCredentials(part(1) + ":" + part(2)), part(1), part(2), part(3));

    CParamDocument document;
    try {
        document.LoadUtf8("<joystick><camera_switch_list><camera><camera_id>1</camera_id>"
                          "<brand>AXIS</brand><ip>" +
                          References(part(0)) +
                          "</ip><channel>1</channel><jbutton_number>0</jbutton_number></camera>"
                          "</camera_switch_list><authorization><login>" +
                          References(part(1)) + "</login><password>" + References(part(2)) +
                          "</password></authorization></joystick>");
        std::vector<CameraParams> cameras;
        document.ReadCameras(cameras);
        for (const CameraParams& camera : cameras)
            CheckRequest(camera.strIp, camera.strCredentials, camera.strLogin, camera.strPassword,
                         part(3));
    } catch (const CParamError&) {
    }
    return 0;
}
