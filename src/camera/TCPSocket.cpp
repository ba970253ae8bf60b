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
    // The socket never blocks, so its waits (connect, send, reply) each take the request's
    // limit themselves. A new socket sends no keep-alive probes: only a kept connection
    // asks for them.
    if (bKeepAlive && !sockos::EnableKeepAlive(m_socket)) {
        m_nLastError = sockos::LastError();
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

int CTCPSocket::TakeLastError() {
    const int nError = m_nLastError;
    m_nLastError = 0;
    return nError;
}
