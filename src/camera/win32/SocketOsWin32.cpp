/*
 * Winsock implementation of the sockos calls. Sockets are made non-blocking when created, so
 * Connect waits on select for the handshake up to a limit, and WaitReadable and WaitWritable poll
 * for readiness before Send and Receive. Startup must succeed before any other call and is paired
 * with Cleanup. Errors come back as Winsock codes, either returned directly or read through
 * LastError.
 */
#include "camera/SocketAddress.h"
#include "camera/SocketOs.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace sockos {

namespace {

SOCKET Native(Handle hSocket) {
    return static_cast<SOCKET>(hSocket);
}

// Converts a millisecond limit to a timeval; for example, 1500 becomes 1 s and 500000 µs. Zero or
// a negative value leaves the timeval at zero, so select returns at once and such limits poll
// instead of waiting.
timeval Timeval(int nMilliseconds) {
    timeval tv{};
    if (nMilliseconds > 0) {
        tv.tv_sec = nMilliseconds / 1000;
        tv.tv_usec = (nMilliseconds % 1000) * 1000;
    }
    return tv;
}

// Returns 1 when the socket becomes ready, 0 when the limit expires, and -1 on a select error.
// Winsock ignores select's first argument, so 0 is passed.
int WaitFor(Handle hSocket, bool bWritable, int nMilliseconds) {
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(Native(hSocket), &ready);
    timeval tv = Timeval(nMilliseconds);
    const int nReady = bWritable ? select(0, nullptr, &ready, nullptr, &tv)
                                 : select(0, &ready, nullptr, nullptr, &tv);
    return nReady == SOCKET_ERROR ? -1 : nReady;
}

} // namespace

std::uint32_t ParseIPv4(const char* pszAddress) {
    if (pszAddress == nullptr)
        return kNoAddress;
    // inet_addr gives the address in network byte order.
    return inet_addr(pszAddress);
}

bool Startup() {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

void Cleanup() {
    WSACleanup();
}

// Winsock's codes are the portable ones, an expired SO_RCVTIMEO included (WSAETIMEDOUT).
int LastError() {
    return WSAGetLastError();
}

Handle CreateTcp() {
    const SOCKET s = WSASocketA(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_OVERLAPPED);
    if (s == INVALID_SOCKET)
        return kNoSocket;
    u_long nNonBlocking = 1;
    if (ioctlsocket(s, FIONBIO, &nNonBlocking) != 0) {
        // The ioctlsocket error is saved and restored around closesocket, so LastError reports why
        // the switch to non-blocking failed and not what the close did.
        const int nError = WSAGetLastError();
        closesocket(s);
        WSASetLastError(nError);
        return kNoSocket;
    }
    return static_cast<Handle>(s);
}

bool EnableKeepAlive(Handle hSocket) {
    const DWORD nValue = 1;
    return setsockopt(Native(hSocket), SOL_SOCKET, SO_KEEPALIVE,
                      reinterpret_cast<const char*>(&nValue), sizeof nValue) == 0;
}

int Connect(Handle hSocket, std::uint32_t nAddress, std::uint16_t nPort, int nLimitMs) {
    const SOCKET s = Native(hSocket);
    const sockaddr_in addr = MakeIPv4Address(nAddress, nPort);
    int nError = 0;
    if (connect(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        nError = WSAGetLastError();
        // A non-blocking connect reports WSAEWOULDBLOCK while the handshake runs. Completion then
        // shows in the writable set and failure in the exception set.
        if (nError == WSAEWOULDBLOCK) {
            fd_set writable;
            fd_set failed;
            FD_ZERO(&writable);
            FD_ZERO(&failed);
            FD_SET(s, &writable);
            FD_SET(s, &failed);
            timeval tv = Timeval(nLimitMs);
            const int nReady = select(0, nullptr, &writable, &failed, &tv);
            // No socket ready within the limit is reported as WSAETIMEDOUT.
            if (nReady == 0) {
                nError = WSAETIMEDOUT;
            } else if (nReady == SOCKET_ERROR) {
                nError = WSAGetLastError();
            } else if (FD_ISSET(s, &failed)) {
                // A refused or unreachable connect is reported here, its cause in SO_ERROR.
                int nSize = sizeof nError;
                if (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&nError), &nSize) !=
                        0 ||
                    nError == 0)
                    nError = WSAECONNREFUSED;
            } else {
                // Writable and not failed means connected, which is reported as 0.
                nError = 0;
            }
        }
    }
    return nError;
}

int Send(Handle hSocket, const char* pData, int nLength) {
    const int n = send(Native(hSocket), pData, nLength, 0);
    // Returns the byte count, which may be less than nLength on this non-blocking socket, or -1
    // with the cause in LastError.
    return n == SOCKET_ERROR ? -1 : n;
}

int Receive(Handle hSocket, char* pBuffer, int nLength) {
    const int n = recv(Native(hSocket), pBuffer, nLength, 0);
    // A result of 0 means the peer closed the connection.
    return n == SOCKET_ERROR ? -1 : n;
}

int WaitReadable(Handle hSocket, int nMilliseconds) {
    return WaitFor(hSocket, false, nMilliseconds);
}

int WaitWritable(Handle hSocket, int nMilliseconds) {
    return WaitFor(hSocket, true, nMilliseconds);
}

void ShutdownBoth(Handle hSocket) {
    // Stops sending and receiving but keeps the handle, so Close must still follow.
    shutdown(Native(hSocket), SD_BOTH);
}

void Close(Handle hSocket) {
    closesocket(Native(hSocket));
}

} // namespace sockos
