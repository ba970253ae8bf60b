#include "camera/HttpCameraBehaviour.h"

#include "camera/TCPSocket.h"

namespace {
// Each request has a connection of its own.
constexpr int kKeepAlive = 0;
} // namespace

CHttpCameraBehaviour::CHttpCameraBehaviour(const CameraParams& params, const char* pszConnection)
    : CCameraBehaviour(params),
      m_strRequestTemplate(params.strIp, params.strCredentials, pszConnection) {}

int CHttpCameraBehaviour::GotoPreset(int nButton) {
    const int nPreset = FindPreset(nButton);
    if (nPreset == -1)
        return -1;
    return SendPath(PresetPath(nPreset));
}

int CHttpCameraBehaviour::SendPath(const std::string& strPath) {
    // Every brand, AXIS included, waits at most kRequestTimeoutMs for connect and reply.
    return SendRequest(m_strRequestTemplate.Build(strPath), kRequestTimeoutMs, kKeepAlive) == 0
               ? 0
               : -1;
}

std::string SignedDecimal(int n) {
    return (n >= 0 ? "+" : "") + std::to_string(n);
}
