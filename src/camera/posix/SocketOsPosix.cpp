/*
 * Puts the sockos socket interface onto POSIX sockets. It makes IPv4 TCP sockets that are
 * nonblocking and close-on-exec, and it bounds connects with poll. Send and Receive return -1 on
 * error. Readiness waits are also done with poll. ToPortableError turns errno into the portable
 * kErr codes, and LastError reads errno, so it must be called right after the call that failed.
 * Startup and Cleanup do nothing here.
 */
#include "camera/SocketAddress.h"
#include "camera/SocketOs.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sockos {

namespace {

// Unlisted nonzero errno values become kErrOther + errno, so callers can still tell them apart,
// and 0 stays 0.
int ToPortableError(int nErrno) {
    switch (nErrno) {
    case ETIMEDOUT:
        return kErrTimedOut;
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    // A nonblocking connect that is still under way reports EINPROGRESS, which counts as
    // would-block like EAGAIN.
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

// Returns 1 when ready and 0 on timeout. A wait cut short by a signal also returns 0, so the
// caller treats it as a timeout. Other poll errors return -1. A negative limit becomes 0, so this
// wait never blocks without bound.
int WaitFor(Handle hSocket, short nEvent, int nMilliseconds) {
    pollfd pfd{static_cast<int>(hSocket), nEvent, 0};
    const int nReady = poll(&pfd, 1, nMilliseconds < 0 ? 0 : nMilliseconds);
    if (nReady < 0)
        return errno == EINTR ? 0 : -1;
    return nReady;
}

} // namespace

// inet_addr gives the address in network byte order, or INADDR_NONE for text it cannot parse.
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
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP);
    return fd < 0 ? kNoSocket : fd;
}

bool EnableKeepAlive(Handle hSocket) {
    const int nValue = 1;
    return setsockopt(static_cast<int>(hSocket), SOL_SOCKET, SO_KEEPALIVE, &nValue,
                      sizeof nValue) == 0;
}

// Returns 0 when connect succeeds at once or when the deferred connect completes within nLimitMs.
// Each retry after a signal starts a fresh wait of nLimitMs, and a negative limit lets poll wait
// without bound.
int Connect(Handle hSocket, std::uint32_t nAddress, std::uint16_t nPort, int nLimitMs) {
    const int fd = static_cast<int>(hSocket);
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
                // Once the socket is writable, SO_ERROR holds the outcome of the connect: 0 when
                // connected, otherwise an error such as ECONNREFUSED.
                socklen_t nSize = sizeof nError;
                if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &nError, &nSize) != 0)
                    nError = errno;
            }
        }
    }
    return ToPortableError(nError);
}

// MSG_NOSIGNAL makes writing to a closed peer fail with EPIPE, which maps to kErrNotConnected,
// instead of raising SIGPIPE.
int Send(Handle hSocket, const char* pData, int nLength) {
    const ssize_t n =
        send(static_cast<int>(hSocket), pData, static_cast<size_t>(nLength), MSG_NOSIGNAL);
    return n < 0 ? -1 : static_cast<int>(n);
}

int Receive(Handle hSocket, char* pBuffer, int nLength) {
    // A result of 0 means the peer closed its side in order.
    const ssize_t n = recv(static_cast<int>(hSocket), pBuffer, static_cast<size_t>(nLength), 0);
    return n < 0 ? -1 : static_cast<int>(n);
}

int WaitReadable(Handle hSocket, int nMilliseconds) {
    return WaitFor(hSocket, POLLIN, nMilliseconds);
}

int WaitWritable(Handle hSocket, int nMilliseconds) {
    return WaitFor(hSocket, POLLOUT, nMilliseconds);
}

void ShutdownBoth(Handle hSocket) {
    shutdown(static_cast<int>(hSocket), SHUT_RDWR);
}

void Close(Handle hSocket) {
    close(static_cast<int>(hSocket));
}

} // namespace sockos
