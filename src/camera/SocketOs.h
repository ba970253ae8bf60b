#pragma once
// The thin layer over the operating system's sockets (POSIX or Winsock) that the portable
// socket classes and the loopback test server stand on. Only IPv4 TCP, only what a camera
// request needs.

#include <cstdint>

namespace sockos {

using Handle = std::intptr_t;
constexpr Handle kNoSocket = -1;

// Error codes are the Windows Sockets values on every system, so portable code and its
// tests speak one set of codes.
enum : int {
    kErrWouldBlock = 10035,
    kErrNotConnected = 10057,
    kErrTimedOut = 10060,
    kErrConnectionReset = 10054,
    kErrConnectionRefused = 10061,
    kErrAddressNotAvailable = 10049,
    kErrOther = 10000, // no closer equivalent
};

// Address in network byte order; kNoAddress when the text is not a dotted IPv4 address.
constexpr std::uint32_t kNoAddress = 0xFFFFFFFFu;
std::uint32_t ParseIPv4(const char* pszAddress);

// Winsock needs a balanced start and clean-up per user; POSIX needs nothing.
bool Startup();
void Cleanup();

// The error of the last failed call of this thread.
int LastError();

// A new socket that never blocks: every wait of a request is one of the waits below, with
// the request's own limit, so no mode has to be switched and no timeout option set per
// connection (on Wine each of those calls costs a round trip to the server).
Handle CreateTcp();
// Keep-alive probes, which a new socket does not send.
bool EnableKeepAlive(Handle hSocket);

// Connects within nLimitMs. Returns 0 or the error code (kErrTimedOut when the limit passed).
int Connect(Handle hSocket, std::uint32_t nAddress, std::uint16_t nPort, int nLimitMs);

// One send or receive call; -1 on failure (see LastError; kErrWouldBlock when a socket of
// CreateTcp has no room or no data yet). Sending never raises a signal.
int Send(Handle hSocket, const char* pData, int nLength);
int Receive(Handle hSocket, char* pBuffer, int nLength);

// 1 when a receive would not block (data, close or error pending), 0 when nMilliseconds
// passed, -1 on failure.
int WaitReadable(Handle hSocket, int nMilliseconds);
// 1 when a send would not block, 0 when nMilliseconds passed, -1 on failure.
int WaitWritable(Handle hSocket, int nMilliseconds);

void ShutdownBoth(Handle hSocket);
void Close(Handle hSocket);

} // namespace sockos
