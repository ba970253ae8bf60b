#pragma once
// What the five real brands share: the request template, one request per path with one
// connection each, Digest authentication when the camera asks for it, the diagnostic line
// of a failed request, and the preset recall.

#include "camera/CameraBehaviour.h"
#include "camera/DigestAuthorization.h"
#include "camera/RequestTemplate.h"

#include <string>
#include <utility>

class CHttpCameraBehaviour : public CCameraBehaviour {
public:
    int GotoPreset(int nButton) override;

protected:
    CHttpCameraBehaviour(const CameraParams& params, const char* pszConnection);
    CHttpCameraBehaviour(const CHttpCameraBehaviour& source) = default;

    // The brand's preset path for preset number nPreset.
    virtual std::string PresetPath(int nPreset) const = 0;
    // Sends one request for strPath; 0 or -1 (and a diagnostic line saying why). A set-up
    // request still owed goes first.
    int SendPath(const std::string& strPath);
    // A request the camera gets once, just before its first command (or preset recall), and
    // whose answer does not matter. Sent then rather than while the behaviour is built: a
    // silent camera would hold up whoever builds the tables (the host's Init) for the whole
    // request limit, once per such camera. It stays owed while the camera gives no answer at
    // all, and the command waits for it. A copy owes what its source still owes.
    void SendFirst(std::string strPath) { m_strSetUpPath = std::move(strPath); }

private:
    // strPath alone: Basic, then Digest when the camera asks for it; outcome is the last
    // attempt's.
    int SendAuthenticated(const std::string& strPath, RequestOutcome& outcome);
    // One attempt: Basic until the camera has sent a Digest challenge, Digest after.
    int SendOnce(const std::string& strPath, bool bDigest, RequestOutcome& outcome,
                 bool& bCryptoFailed);

    CRequestTemplate m_strRequestTemplate;
    std::string m_strAddress; // for the diagnostic lines
    CDigestSession m_digest;
    std::string m_strSetUpPath; // empty once sent, or when there is none
};

// Decimal text of n with a sign always, "+0" for zero.
std::string SignedDecimal(int n);
