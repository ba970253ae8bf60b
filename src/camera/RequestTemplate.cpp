#include "camera/RequestTemplate.h"

CRequestTemplate::CRequestTemplate(const std::string& strHost, const std::string& strCredentials,
                                   const char* pszConnection)
    : m_strHostLines(" HTTP/1.1\r\nHost: " + strHost + "\r\nAuthorization: "),
      m_strBasic("Basic " + strCredentials),
      m_strConnectionTail(std::string("\r\nConnection: ") + pszConnection + "\r\n\r\n") {}

std::string CRequestTemplate::Build(const std::string& strPath) const {
    return Build(strPath, m_strBasic);
}

std::string CRequestTemplate::Build(const std::string& strPath,
                                    const std::string& strAuthorization) const {
    return "GET " + strPath + m_strHostLines + strAuthorization + m_strConnectionTail;
}
