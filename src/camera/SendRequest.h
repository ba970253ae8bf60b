#pragma once
// One camera request: connect, send the request text, read the reply (at most 512 bytes,
// never examined), close.

#include "camera/TCPSocket.h"

#include <string>

constexpr int kReplyBufferSize = 512;

// 0 when the request was sent and its reply read (a reply wait that ran out of time counts
// as read), -1 on failure. The socket is unconnected afterwards unless bKeepAlive is set.
int SendRequest(CTCPSocket& socket, const std::string& strRequest, int nTimeout, int bKeepAlive);
