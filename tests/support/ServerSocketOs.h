#pragma once
// The listening side of the sockets, for the loopback camera server only (the product never
// listens). Sending, receiving and waiting use the camera's own layer, camera/SocketOs.h.

#include "camera/SocketOs.h"

#include <cstdint>
#include <string>

namespace sockos {

// A socket listening on nAddress:nPort (network byte order address), or kNoSocket.
Handle Listen(std::uint32_t nAddress, std::uint16_t nPort, int nBacklog);
// A connection accepted from hListener, or kNoSocket; *pstrPeer gets "address:port".
Handle Accept(Handle hListener, std::string* pstrPeer);
// Starts a connect that does not wait; the result is checked with IsConnected.
Handle StartConnect(std::uint32_t nAddress, std::uint16_t nPort);
// True when a connect started by StartConnect finished within nMilliseconds.
bool IsConnected(Handle hSocket, int nMilliseconds);
// Whether nothing is bound to nAddress:nPort (so a server could listen there).
bool CanBind(std::uint32_t nAddress, std::uint16_t nPort);
// Ends the sending direction only (FIN), so the peer sees the end of the reply.
void ShutdownSend(Handle hSocket);
// Closes so that the peer sees a reset (RST) instead of an orderly close.
void CloseWithReset(Handle hSocket);
// Identifier of this process, to give parallel test programs addresses of their own.
unsigned CurrentProcessId();

} // namespace sockos
