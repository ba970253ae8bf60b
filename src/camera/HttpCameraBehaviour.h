#pragma once
// What the five real brands share: the request template, one request per path with one
// connection each, Digest authentication when the camera asks for it, the diagnostic line
// of a failed request, and the preset recall.

#include "camera/CameraBehaviour.h"
#include "camera/DigestAuthorization.h"
#include "camera/RequestTemplate.h"

#include <string>

class CHttpCameraBehaviour : public CCameraBehaviour {
public:
    int GotoPreset(int nButton) override;

protected:
    CHttpCameraBehaviour(const CameraParams& params, const char* pszConnection);
    CHttpCameraBehaviour(const CHttpCameraBehaviour& source) = default;

    // The brand's preset path for preset number nPreset.
    virtual std::string PresetPath(int nPreset) const = 0;
    // Sends one request for strPath; 0 or -1 (and a diagnostic line saying why).
    int SendPath(const std::string& strPath);

private:
    // One attempt: Basic until the camera has sent a Digest challenge, Digest after.
    int SendOnce(const std::string& strPath, bool bDigest, RequestOutcome& outcome,
                 bool& bCryptoFailed);

    CRequestTemplate m_strRequestTemplate;
    std::string m_strAddress; // for the diagnostic lines
    CDigestSession m_digest;
};

// Decimal text of n with a sign always, "+0" for zero.
std::string SignedDecimal(int n);
