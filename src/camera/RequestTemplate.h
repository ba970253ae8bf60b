#pragma once
// The request text of one camera: everything but the path and, for Digest, the
// authorization value is fixed when the behaviour is built. The camera's address and
// credentials come from the parameter document, so they are placed by concatenation and
// never read as a format.

#include <string>

class CRequestTemplate {
public:
    // strConnection is the brand's Connection value, in its exact case.
    CRequestTemplate(const std::string& strHost, const std::string& strCredentials,
                     const char* pszConnection);

    // False when the host text holds a control character, a space or DEL: the document would
    // then write lines of its own choosing into the request, so none may be sent.
    bool IsHostSendable() const { return m_bHostSendable; }

    // "GET <path> HTTP/1.1", Host, Authorization: Basic, Connection, empty line.
    std::string Build(const std::string& strPath) const;
    // The same with strAuthorization ("Digest ...") as the Authorization value.
    std::string Build(const std::string& strPath, const std::string& strAuthorization) const;

private:
    bool m_bHostSendable;
    std::string m_strHostLines;      // " HTTP/1.1", Host and "Authorization: "
    std::string m_strBasic;          // "Basic " and the credentials
    std::string m_strConnectionTail; // the Connection line and the empty line
};
