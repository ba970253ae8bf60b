#pragma once
// Recognises the end of a camera's HTTP reply, so that the reply wait ends as soon as the
// whole reply has arrived instead of waiting for the camera to close the connection.

#include <cstddef>

// True when pData holds a complete HTTP response: the status line and headers, then a body
// of Content-Length bytes, the end of a chunked body, or no body (1xx, 204, 304). A reply
// whose length is told by nothing but the connection's end is never complete here.
bool IsCompleteHttpReply(const char* pData, std::size_t nLength);
