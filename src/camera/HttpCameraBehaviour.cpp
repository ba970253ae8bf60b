#include "camera/HttpCameraBehaviour.h"

#include "camera/DigestChallenge.h"
#include "camera/RequestDiagnostics.h"
#include "camera/TCPSocket.h"

#include <vector>

namespace {
// Each request has a connection of its own.
constexpr int kKeepAlive = 0;
} // namespace

CHttpCameraBehaviour::CHttpCameraBehaviour(const CameraParams& params, const char* pszConnection)
    : CCameraBehaviour(params),
      m_strRequestTemplate(params.strIp, params.strCredentials, pszConnection),
      m_strAddress(params.strIp), m_digest(params.strLogin, params.strPassword) {}

int CHttpCameraBehaviour::GotoPreset(int nButton) {
    const int nPreset = FindPreset(nButton);
    if (nPreset == -1)
        return -1;
    return SendPath(PresetPath(nPreset));
}

// A camera that takes Basic sees exactly one request with Basic. A camera that demands
// Digest answers the first request with 401 and its challenge; the request is sent again at
// once with Digest, and the challenge is kept, so that every later request carries Digest
// from the start and costs one round trip like Basic. A 401 to a Digest answer is retried
// only when the camera calls the nonce stale; otherwise the password is wrong, and the
// request fails. No request is sent more than twice.
int CHttpCameraBehaviour::SendPath(const std::string& strPath) {
    if (!m_strSetUpPath.empty()) {
        // Whatever the camera answers to it, it is done. A camera that does not answer at all
        // would not answer the command either: the command is not sent (one request limit
        // per command, as for any dead camera), and the set-up stays owed.
        RequestOutcome setUp;
        if (SendAuthenticated(m_strSetUpPath, setUp) != 0 && setUp.nStatus < 0)
            return -1;
        m_strSetUpPath.clear();
    }
    RequestOutcome outcome;
    return SendAuthenticated(strPath, outcome);
}

int CHttpCameraBehaviour::SendAuthenticated(const std::string& strPath, RequestOutcome& outcome) {
    for (int nAttempt = 0;; ++nAttempt) {
        const bool bDigest = m_digest.HasChallenge();
        outcome = RequestOutcome();
        bool bCryptoFailed = false;
        if (SendOnce(strPath, bDigest, outcome, bCryptoFailed) == 0)
            return 0;
        bool bRetry = false;
        if (outcome.nStatus == 401) {
            const std::vector<DigestChallenge> challenges =
                ParseDigestChallenges(outcome.strChallenges);
            if (const DigestChallenge* pChallenge = StrongestDigestChallenge(challenges)) {
                // Kept even when this request fails: a camera that rejected an old nonce
                // without calling it stale takes the new one on the next request.
                bRetry = nAttempt == 0 && (!bDigest || pChallenge->bStale);
                m_digest.Remember(*pChallenge);
            }
        }
        if (!bRetry) {
            ReportRequestFailure(CameraId(), m_strAddress, strPath, outcome, bDigest,
                                 bCryptoFailed);
            return -1;
        }
    }
}

int CHttpCameraBehaviour::SendOnce(const std::string& strPath, bool bDigest,
                                   RequestOutcome& outcome, bool& bCryptoFailed) {
    if (!m_strRequestTemplate.IsHostSendable()) {
        outcome.failure = RequestFailure::BadHost;
        return -1;
    }
    std::string strRequest;
    if (bDigest) {
        const std::string strAuthorization = m_digest.NextAuthorization(strPath);
        if (strAuthorization.empty()) {
            bCryptoFailed = true;
            return -1;
        }
        strRequest = m_strRequestTemplate.Build(strPath, strAuthorization);
    } else {
        strRequest = m_strRequestTemplate.Build(strPath);
    }
    // Every brand, AXIS included, waits at most kRequestTimeoutMs for connect and reply.
    return SendRequest(strRequest, kRequestTimeoutMs, kKeepAlive, &outcome) == 0 ? 0 : -1;
}

std::string SignedDecimal(int n) {
    return (n >= 0 ? "+" : "") + std::to_string(n);
}
