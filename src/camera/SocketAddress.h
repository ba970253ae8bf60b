#pragma once
// The IPv4 socket address of the socket layers (the cameras' and the test server's, POSIX and
// Winsock alike): the structure is the same on both, only its header differs. Included by
// platform code only.

#include <cstdint>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#endif

namespace sockos {

// nAddress is in network byte order, as ParseIPv4 returns it.
inline sockaddr_in MakeIPv4Address(std::uint32_t nAddress, std::uint16_t nPort) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(nPort);
    addr.sin_addr.s_addr = nAddress;
    return addr;
}

} // namespace sockos
