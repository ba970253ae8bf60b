#pragma once
// The connection object of one camera: an IPv4 address and port, and for the length of one
// request a TCP socket to it.

#include "camera/SocketOs.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Longest time any single wait of a request may take (connect, reply), in milliseconds.
// A timeout of 0 asks for this limit: no wait of a camera request is unbounded.
constexpr int kRequestTimeoutMs = 1000;

class CTCPSocket {
public:
    // Prepares an unconnected object for a dotted IPv4 address (host names are not resolved).
    // Throws the integer 125 when the socket layer cannot start.
    CTCPSocket(const char* pszAddress, int nPort);
    // A new unconnected object with the same address; never shares its source's connection.
    CTCPSocket(const CTCPSocket& source);
    CTCPSocket& operator=(const CTCPSocket&) = delete;
    virtual ~CTCPSocket();

    // 1 connected, 0 the connection failed (socket closed again), -1 no socket was created.
    virtual int Connect(int nTimeout, int bKeepAlive) = 0;
    // Number of bytes sent, or -1.
    virtual int Send(const char* pData, int nLength) = 0;
    // Number of bytes received, or -1 (LastReceived() then tells what arrived before).
    virtual int Receive(char* pBuffer, int nLength) = 0;
    // Makes the socket (with keep-alive probes when bKeepAlive is set); 0 or -1. Does nothing
    // while connected.
    virtual int Create(int nTimeout, int bKeepAlive);
    // Goes on with the reply the last Receive began, within the time that Receive had, and
    // appends to strReply until its header block is whole, the peer closes or strReply
    // holds nLimit bytes. The new size of strReply, or -1.
    virtual int ReceiveHeaderRest(std::string& strReply, std::size_t nLimit) = 0;

    void Close();

    bool IsConnected() const { return m_bConnected != 0; }
    bool HasSocket() const { return m_socket != sockos::kNoSocket; }
    // Takes the error of the last failed operation and resets it to 0.
    int TakeLastError();
    // Bytes the last Receive stored, also when it failed or ran out of time.
    int LastReceived() const { return m_nReceived; }

protected:
    // The limit a wait gets for a request timeout (0 = the default limit).
    static int WaitLimit(int nTimeout) { return nTimeout > 0 ? nTimeout : kRequestTimeoutMs; }
    void CloseSocket();

    int m_bConnected = 0;
    int m_nLastError = 0;
    std::uint32_t m_nAddress; // network byte order; sockos::kNoAddress when not an address
    std::uint16_t m_nPort;
    sockos::Handle m_socket = sockos::kNoSocket;
    int m_nTimeout = 0; // of the current request, as given to Create
    int m_nReceived = 0;
};
