/*
 * The POSIX form of the loopback server's listening side, built on BSD sockets. Listen and CanBind
 * both go through one helper that creates and binds a socket, so they judge an address by the same
 * rules. Accept, StartConnect and IsConnected cover the two ends of a test connection, and
 * ShutdownSend and CloseWithReset end it in the two ways a test may want the camera to see.
 * Handles are the plain file descriptors, stored in the Handle type.
 */
#include "ServerSocketOs.h"
#include "camera/SocketAddress.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sockos {

namespace {

// Creates a TCP socket bound to the address and port, or returns -1. On a failed bind the
// descriptor is closed before returning, so the caller never has to clean up a failure.
int BoundSocket(std::uint32_t nAddress, std::uint16_t nPort) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0)
        return -1;
    // Connections this server closed first linger in TIME_WAIT; they must not keep a new
    // server off the address. A listening socket still excludes any other.
    const int nOn = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &nOn, sizeof nOn);
    const sockaddr_in addr = MakeIPv4Address(nAddress, nPort);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

Handle Listen(std::uint32_t nAddress, std::uint16_t nPort, int nBacklog) {
    const int fd = BoundSocket(nAddress, nPort);
    if (fd < 0)
        return kNoSocket;
    if (listen(fd, nBacklog) != 0) {
        close(fd);
        return kNoSocket;
    }
    return fd;
}

Handle Accept(Handle hListener, std::string* pstrPeer) {
    sockaddr_in addr{};
    socklen_t nSize = sizeof addr;
    // accept4 with SOCK_CLOEXEC keeps the accepted descriptor out of any program the test starts.
    const int fd = accept4(static_cast<int>(hListener), reinterpret_cast<sockaddr*>(&addr), &nSize,
                           SOCK_CLOEXEC);
    if (fd < 0)
        return kNoSocket;
    char text[INET_ADDRSTRLEN] = {};
    // INET_ADDRSTRLEN fits the longest dotted IPv4 text, so the peer address always fits the
    // buffer.
    inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text);
    *pstrPeer = std::string(text) + ":" + std::to_string(ntohs(addr.sin_port));
    return fd;
}

Handle StartConnect(std::uint32_t nAddress, std::uint16_t nPort) {
    // SOCK_NONBLOCK makes connect return at once, normally with EINPROGRESS, so its result is
    // ignored here. The outcome is read later by IsConnected.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP);
    if (fd < 0)
        return kNoSocket;
    const sockaddr_in addr = MakeIPv4Address(nAddress, nPort);
    connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    return fd;
}

bool IsConnected(Handle hSocket, int nMilliseconds) {
    // POLLOUT is raised when the connect ends, whether it succeeded or failed. A timeout makes
    // poll return 0, and that counts as not connected.
    pollfd pfd{static_cast<int>(hSocket), POLLOUT, 0};
    if (poll(&pfd, 1, nMilliseconds) != 1)
        return false;
    int nError = 0;
    socklen_t nSize = sizeof nError;
    // SO_ERROR tells a finished connect from a failed one. It is 0 only when the connection was
    // made.
    getsockopt(static_cast<int>(hSocket), SOL_SOCKET, SO_ERROR, &nError, &nSize);
    return nError == 0;
}

// Binds a socket just to see whether the bind succeeds, then closes it at once. The answer can be
// out of date by the time a server tries to listen.
bool CanBind(std::uint32_t nAddress, std::uint16_t nPort) {
    const int fd = BoundSocket(nAddress, nPort);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

void ShutdownSend(Handle hSocket) {
    shutdown(static_cast<int>(hSocket), SHUT_WR);
}

void CloseWithReset(Handle hSocket) {
    // With linger switched on and a timeout of zero, close drops any unsent data and sends RST
    // instead of FIN.
    const linger noLinger{1, 0};
    setsockopt(static_cast<int>(hSocket), SOL_SOCKET, SO_LINGER, &noLinger, sizeof noLinger);
    close(static_cast<int>(hSocket));
}

unsigned CurrentProcessId() {
    return static_cast<unsigned>(getpid());
}

} // namespace sockos
