#include "camera/RequestTemplate.h"

CRequestTemplate::CRequestTemplate(const std::string& strHost, const std::string& strCredentials,
                                   const char* pszConnection)
    : m_strAfterPath(" HTTP/1.1\r\nHost: " + strHost + "\r\nAuthorization: Basic " +
                     strCredentials + "\r\nConnection: " + pszConnection + "\r\n\r\n") {}

std::string CRequestTemplate::Build(const std::string& strPath) const {
    return "GET " + strPath + m_strAfterPath;
}
