#pragma once
// The baseline of the stick benchmark under Wine: the least a camera request costs over
// Winsock, as a program would write it without any limits of its own.

#include <winsock2.h>

#include <string>

// A blocking connect to strAddress:80 and one send of strRequest. The socket is returned
// connected (INVALID_SOCKET on failure); Finish reads the reply to its end and closes it.
SOCKET StartPlainRequest(const std::string& strAddress, const std::string& strRequest);
void FinishPlainRequest(SOCKET s);
