#include "camera/SocketAddress.h"
#include "camera/SocketOs.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace sockos {

namespace {

int ToPortableError(int nErrno) {
    switch (nErrno) {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case ETIMEDOUT:
        return kErrTimedOut;
    case EINPROGRESS:
        return kErrWouldBlock;
    case ENOTCONN:
    case EPIPE:
        return kErrNotConnected;
    case ECONNRESET:
        return kErrConnectionReset;
    case ECONNREFUSED:
        return kErrConnectionRefused;
    case EADDRNOTAVAIL:
        return kErrAddressNotAvailable;
    default:
        return nErrno == 0 ? 0 : kErrOther + nErrno;
    }
}

bool SetTimeout(Handle hSocket, int nOption, int nMilliseconds) {
    timeval tv{};
    tv.tv_sec = nMilliseconds / 1000;
    tv.tv_usec = (nMilliseconds % 1000) * 1000;
    return setsockopt(static_cast<int>(hSocket), SOL_SOCKET, nOption, &tv, sizeof tv) == 0;
}

} // namespace

std::uint32_t ParseIPv4(const char* pszAddress) {
    if (pszAddress == nullptr)
        return kNoAddress;
    return inet_addr(pszAddress);
}

bool Startup() {
    return true;
}
void Cleanup() {}

int LastError() {
    return ToPortableError(errno);
}

Handle CreateTcp() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    return fd < 0 ? kNoSocket : fd;
}

bool SetKeepAlive(Handle hSocket, bool bKeepAlive) {
    const int nValue = bKeepAlive ? 1 : 0;
    return setsockopt(static_cast<int>(hSocket), SOL_SOCKET, SO_KEEPALIVE, &nValue,
                      sizeof nValue) == 0;
}

bool SetSendTimeout(Handle hSocket, int nMilliseconds) {
    return SetTimeout(hSocket, SO_SNDTIMEO, nMilliseconds);
}

bool SetReceiveTimeout(Handle hSocket, int nMilliseconds) {
    return SetTimeout(hSocket, SO_RCVTIMEO, nMilliseconds);
}

int Connect(Handle hSocket, std::uint32_t nAddress, std::uint16_t nPort, int nLimitMs) {
    const int fd = static_cast<int>(hSocket);
    const int nFlags = fcntl(fd, F_GETFL);
    if (nFlags < 0 || fcntl(fd, F_SETFL, nFlags | O_NONBLOCK) < 0)
        return LastError();

    const sockaddr_in addr = MakeIPv4Address(nAddress, nPort);
    int nError = 0;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        nError = errno;
        if (nError == EINPROGRESS) {
            pollfd pfd{fd, POLLOUT, 0};
            int nReady;
            do {
                nReady = poll(&pfd, 1, nLimitMs);
            } while (nReady < 0 && errno == EINTR);
            if (nReady == 0) {
                nError = ETIMEDOUT;
            } else if (nReady < 0) {
                nError = errno;
            } else {
                socklen_t nSize = sizeof nError;
                if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &nError, &nSize) != 0)
                    nError = errno;
            }
        }
    }
    fcntl(fd, F_SETFL, nFlags);
    return ToPortableError(nError);
}

int Send(Handle hSocket, const char* pData, int nLength) {
    const ssize_t n =
        send(static_cast<int>(hSocket), pData, static_cast<size_t>(nLength), MSG_NOSIGNAL);
    return n < 0 ? -1 : static_cast<int>(n);
}

int Receive(Handle hSocket, char* pBuffer, int nLength) {
    const ssize_t n = recv(static_cast<int>(hSocket), pBuffer, static_cast<size_t>(nLength), 0);
    return n < 0 ? -1 : static_cast<int>(n);
}

int WaitReadable(Handle hSocket, int nMilliseconds) {
    pollfd pfd{static_cast<int>(hSocket), POLLIN, 0};
    const int nReady = poll(&pfd, 1, nMilliseconds < 0 ? 0 : nMilliseconds);
    if (nReady < 0)
        return errno == EINTR ? 0 : -1;
    return nReady;
}

void ShutdownBoth(Handle hSocket) {
    shutdown(static_cast<int>(hSocket), SHUT_RDWR);
}

void Close(Handle hSocket) {
    close(static_cast<int>(hSocket));
}

} // namespace sockos
