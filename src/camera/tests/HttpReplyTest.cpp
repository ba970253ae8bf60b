#include "camera/HttpReply.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HttpReply, CompleteOnlyWhenHeadersAndAnnouncedBodyHaveArrived) {
    const struct {
        const char* pszReply;
        bool bComplete;
    } kCases[] = {
        {"", false},
        {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", true},
        {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n", false}, // header block not ended
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nabc", false},
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nabcde", true},
        {"HTTP/1.0 401 Unauthorized\r\ncontent-length:  2 \r\n\r\nno", true},
        {"HTTP/1.1 200 OK\r\nServer: cam\r\nCONTENT-LENGTH: 3\r\nX: y\r\n\r\nabc", true},
        {"HTTP/1.1 200 OK\r\nContent-Length: many\r\n\r\nabc", false},
        // Without a length the body ends when the camera closes.
        {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", false},
        {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nsome body", false},
        // Replies that never have a body.
        {"HTTP/1.1 204 No Content\r\n\r\n", true},
        {"HTTP/1.1 304 Not Modified\r\nContent-Length: 99\r\n\r\n", true},
        // Chunked bodies end with the zero chunk and the empty line after the trailers.
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", true},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n", false},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel", false},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nA;x=1\r\n0123456789\r\n"
         "0\r\nX-Trailer: 1\r\n\r\n",
         true},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\nX-Trailer: 1\r\n", false},
        // A chunk whose data holds what looks like the end is not the end.
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n7\r\n0\r\n\r\n\r\n\r\n", false},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 1000\r\n\r\n0\r\n\r\n",
         true},
        // Sizes no reply could reach: neither wrapped round to a small number where a size
        // is 32 bits wide, nor added to a position so that it comes back to where it was.
        {"HTTP/1.1 200 OK\r\nContent-Length: 4294967296\r\n\r\n", false},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n100000000\r\n\r\n", false},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFF4\r\n", false},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFF\r\nx0\r\n\r\n", false},
        // Not an HTTP reply at all: only the connection's end or the limit ends the wait.
        {"hello\r\n\r\n", false},
        {"HTTP/1.1 abc\r\nContent-Length: 0\r\n\r\n", false},
    };
    for (const auto& c : kCases) {
        const std::string strReply = c.pszReply;
        EXPECT_EQ(IsCompleteHttpReply(strReply.data(), strReply.size()), c.bComplete) << strReply;
    }
}

} // namespace
