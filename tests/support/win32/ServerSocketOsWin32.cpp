/*
 * The Winsock form of the loopback server's listening side, with the same contract as the POSIX
 * one. Handles are stored as the Handle type and turned back into SOCKET by a small cast helper.
 * StartConnect leaves a connect running in non-blocking mode, and IsConnected waits for it with
 * select. The caller must already have started Winsock, because no call here runs WSAStartup.
 */
#include "ServerSocketOs.h"
#include "camera/SocketAddress.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>

namespace sockos {

namespace {

// Turns the portable Handle back into the Winsock SOCKET it was made from.
SOCKET Native(Handle hSocket) {
    return static_cast<SOCKET>(hSocket);
}

// No SO_REUSEADDR here: on Windows it would let a second server take a port in use.
SOCKET BoundSocket(std::uint32_t nAddress, std::uint16_t nPort) {
    // Returns INVALID_SOCKET on any failure. A socket whose bind fails is closed first.
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
        return s;
    const sockaddr_in addr = MakeIPv4Address(nAddress, nPort);
    if (bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

} // namespace

Handle Listen(std::uint32_t nAddress, std::uint16_t nPort, int nBacklog) {
    const SOCKET s = BoundSocket(nAddress, nPort);
    if (s == INVALID_SOCKET)
        return kNoSocket;
    if (listen(s, nBacklog) != 0) {
        closesocket(s);
        return kNoSocket;
    }
    return static_cast<Handle>(s);
}

Handle Accept(Handle hListener, std::string* pstrPeer) {
    sockaddr_in addr{};
    int nSize = sizeof addr;
    const SOCKET s = accept(Native(hListener), reinterpret_cast<sockaddr*>(&addr), &nSize);
    if (s == INVALID_SOCKET)
        return kNoSocket;
    *pstrPeer = std::string(inet_ntoa(addr.sin_addr)) + ":" + std::to_string(ntohs(addr.sin_port));
    return static_cast<Handle>(s);
}

Handle StartConnect(std::uint32_t nAddress, std::uint16_t nPort) {
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
        return kNoSocket;
    u_long nNonBlocking = 1;
    // FIONBIO set to 1 makes connect return at once, normally with WSAEWOULDBLOCK, which is why
    // its result is ignored.
    ioctlsocket(s, FIONBIO, &nNonBlocking);
    const sockaddr_in addr = MakeIPv4Address(nAddress, nPort);
    connect(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    return static_cast<Handle>(s);
}

bool IsConnected(Handle hSocket, int nMilliseconds) {
    fd_set writable;
    FD_ZERO(&writable);
    FD_SET(Native(hSocket), &writable);
    timeval tv{};
    // Splits the wait into seconds and microseconds. For example, 1500 ms becomes tv_sec 1 and
    // tv_usec 500000.
    tv.tv_sec = nMilliseconds / 1000;
    tv.tv_usec = (nMilliseconds % 1000) * 1000;
    // Winsock ignores the first argument of select. A connect that fails is reported in the
    // exception set, not the write set, so a failure shows here as a timeout and returns false.
    return select(0, nullptr, &writable, nullptr, &tv) == 1;
}

bool CanBind(std::uint32_t nAddress, std::uint16_t nPort) {
    const SOCKET s = BoundSocket(nAddress, nPort);
    if (s == INVALID_SOCKET)
        return false;
    closesocket(s);
    return true;
}

void ShutdownSend(Handle hSocket) {
    shutdown(Native(hSocket), SD_SEND);
}

void CloseWithReset(Handle hSocket) {
    // Linger on with a zero timeout makes closesocket abort the connection, and the peer sees a
    // reset.
    const linger noLinger{1, 0};
    setsockopt(Native(hSocket), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&noLinger),
               sizeof noLinger);
    closesocket(Native(hSocket));
}

unsigned CurrentProcessId() {
    return static_cast<unsigned>(GetCurrentProcessId());
}

} // namespace sockos
