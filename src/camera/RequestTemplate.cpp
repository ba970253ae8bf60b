/*
 * Builds the fixed parts of a request once per camera, so each Build only places the path and the
 * Authorization value between them.
 */
#include "camera/RequestTemplate.h"

#include <algorithm>

namespace {

// Accepts printable ASCII and every byte from 0x80 up, and refuses space, controls and DEL. An
// empty host passes all_of and counts as sendable.
bool IsHostByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b > 0x20 && b != 0x7F;
}

} // namespace

CRequestTemplate::CRequestTemplate(const std::string& strHost, const std::string& strCredentials,
                                   const char* pszConnection)
    : m_bHostSendable(std::all_of(strHost.begin(), strHost.end(), IsHostByte)),
      m_strHostLines(" HTTP/1.1\r\nHost: " + strHost + "\r\nAuthorization: "),
      m_strBasic("Basic " + strCredentials),
      m_strConnectionTail(std::string("\r\nConnection: ") + pszConnection + "\r\n\r\n") {}

std::string CRequestTemplate::Build(const std::string& strPath) const {
    return Build(strPath, m_strBasic);
}

std::string CRequestTemplate::Build(const std::string& strPath,
                                    const std::string& strAuthorization) const {
    return "GET " + strPath + m_strHostLines + strAuthorization + m_strConnectionTail;
}
