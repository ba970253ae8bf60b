#pragma once
// Recognises the end of a camera's HTTP reply, so that the reply wait ends as soon as the
// whole reply has arrived instead of waiting for the camera to close the connection.

#include <cstddef>
#include <string>
#include <string_view>

// True when pData holds a complete HTTP response: the status line and headers, then a body
// of Content-Length bytes, the end of a chunked body, or no body (1xx, 204, 304). A reply
// whose length is told by nothing but the connection's end is never complete here.
bool IsCompleteHttpReply(const char* pData, std::size_t nLength);

// The status code of the reply's status line ("HTTP/1.1 401 ..." gives 401), or -1 when
// the text does not begin with one.
int HttpStatusCode(std::string_view reply);

// True once the empty line that ends the header block has arrived.
bool HasWholeHeaderBlock(std::string_view reply);

// The values of every WWW-Authenticate field of the header block, in order, joined with
// ", " (the one list they make together).
std::string WwwAuthenticateValues(std::string_view reply);

// The first line of a body that reports a refused command although the status is a
// success: an AXIS camera answers 200 with a body beginning "Error:". Empty otherwise.
std::string BodyErrorText(std::string_view reply);
