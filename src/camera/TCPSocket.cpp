#include "camera/TCPSocket.h"

CTCPSocket::CTCPSocket(const char* pszAddress, int nPort)
    : m_nAddress(sockos::ParseIPv4(pszAddress)), m_nPort(static_cast<std::uint16_t>(nPort)) {
    if (!sockos::Startup())
        throw 125;
}

CTCPSocket::CTCPSocket(const CTCPSocket& source)
    : m_nAddress(source.m_nAddress), m_nPort(source.m_nPort) {
    if (!sockos::Startup())
        throw 125;
}

CTCPSocket::~CTCPSocket() {
    Close();
    CloseSocket(); // a socket created for a connect that never finished
    sockos::Cleanup();
}

int CTCPSocket::Create(int nTimeout, int bKeepAlive) {
    if (m_bConnected)
        return 0;
    CloseSocket();
    m_socket = sockos::CreateTcp();
    if (m_socket == sockos::kNoSocket) {
        m_nLastError = sockos::LastError();
        return -1;
    }
    m_nTimeout = nTimeout;
    // Both timeouts bound a blocked call; the reply wait has its own limit on top of these.
    const int nLimit = WaitLimit(nTimeout);
    if (!sockos::SetKeepAlive(m_socket, bKeepAlive != 0)) {
        m_nLastError = sockos::LastError();
        CloseSocket();
        return -1;
    }
    if (!SetReceiveTimeout(nLimit) || !SetSendTimeout(nLimit)) { // these store the error
        CloseSocket();
        return -1;
    }
    return 0;
}

void CTCPSocket::Close() {
    if (!m_bConnected)
        return;
    sockos::ShutdownBoth(m_socket);
    CloseSocket();
}

void CTCPSocket::CloseSocket() {
    if (m_socket != sockos::kNoSocket)
        sockos::Close(m_socket);
    m_socket = sockos::kNoSocket;
    m_bConnected = 0;
}

int CTCPSocket::SetSendTimeout(int nMilliseconds) {
    if (m_socket == sockos::kNoSocket)
        return 0;
    if (!sockos::SetSendTimeout(m_socket, nMilliseconds)) {
        m_nLastError = sockos::LastError();
        return 0;
    }
    return 1;
}

int CTCPSocket::SetReceiveTimeout(int nMilliseconds) {
    if (m_socket == sockos::kNoSocket)
        return 0;
    if (!sockos::SetReceiveTimeout(m_socket, nMilliseconds)) {
        m_nLastError = sockos::LastError();
        return 0;
    }
    return 1;
}

int CTCPSocket::TakeLastError() {
    const int nError = m_nLastError;
    m_nLastError = 0;
    return nError;
}
