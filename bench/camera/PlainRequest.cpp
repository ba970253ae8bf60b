/*
 * Sends one request to port 80 of a dotted IPv4 address over a new blocking TCP connection, reads
 * the reply, and always closes the socket once it exists.
 */
#include "PlainRequest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

bool PlainRequest(const std::string& strAddress, const std::string& strRequest) {
    const int fd = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (fd < 0)
        return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(80);
    addr.sin_addr.s_addr = inet_addr(strAddress.c_str());
    // The send runs only if the connect succeeded. MSG_NOSIGNAL makes a send to a closed peer fail
    // instead of raising SIGPIPE. A short send counts as failure.
    bool bOk = connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 &&
               send(fd, strRequest.data(), strRequest.size(), MSG_NOSIGNAL) ==
                   static_cast<ssize_t>(strRequest.size());
    char reply[512];
    std::size_t nTotal = 0;
    // Reading stops when the camera closes or once 512 bytes have arrived. A recv error makes the
    // result false.
    while (bOk && nTotal < sizeof reply) {
        const ssize_t n = recv(fd, reply + nTotal, sizeof reply - nTotal, 0);
        if (n <= 0) {
            bOk = n == 0;
            break;
        }
        nTotal += static_cast<std::size_t>(n);
    }
    shutdown(fd, SHUT_RDWR);
    close(fd);
    return bOk;
}
