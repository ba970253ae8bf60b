#pragma once
// The baseline: the least a camera request can cost over POSIX sockets.

#include <string>

// Blocking connect, send, receive until the camera closes, close. False on any failure.
bool PlainRequest(const std::string& strAddress, const std::string& strRequest);
