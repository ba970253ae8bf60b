#pragma once
// One camera request: connect, send the request text, read the reply (at most 512 bytes;
// the header block of a 401 whole, for its challenges), close, and say how it went.

#include "camera/TCPSocket.h"

#include <cstddef>
#include <string>

constexpr int kReplyBufferSize = 512;
// How much of a 401 reply is read for its WWW-Authenticate fields.
constexpr std::size_t kChallengeReplyLimit = 16384;

enum class RequestFailure {
    None,
    BadHost,    // the camera's address text cannot stand in a Host line: nothing was sent
    Connect,    // refused, unreachable, timed out, or no socket
    Send,       // the request could not be sent
    Receive,    // the connection failed while the reply was read
    NoReply,    // nothing arrived in time, or the camera closed without a word
    NotHttp,    // the reply does not begin with an HTTP status line
    HttpStatus, // status 400 or more
    BodyError,  // a success status whose body reports an error
};

struct RequestOutcome {
    RequestFailure failure = RequestFailure::None;
    int nSocketError = 0;      // of Connect, Send, Receive, NoReply (kErrTimedOut or 0)
    int nStatus = -1;          // the reply's status code, -1 without a status line
    std::string strChallenges; // a 401's WWW-Authenticate values, joined with ", "
    std::string strBodyError;  // the body's error line for BodyError
};

// 0 when the request was sent and the camera answered with a status below 400 (a reply that
// did not end in time counts once its status line is there), -1 otherwise; pOutcome, when
// given, says why. The socket is unconnected afterwards unless bKeepAlive is set.
int SendRequest(CTCPSocket& socket, const std::string& strRequest, int nTimeout, int bKeepAlive,
                RequestOutcome* pOutcome = nullptr);
