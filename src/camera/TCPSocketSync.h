#pragma once
// The socket class the behaviours use: connect, send and receive block the calling thread,
// each for a bounded time.

#include "camera/TCPSocket.h"

#include <chrono>

class CTCPSocketSync : public CTCPSocket {
public:
    using CTCPSocket::CTCPSocket;

    // Connects within the timeout (0 = the default limit). A connect that does not finish in
    // time fails like a refused one: the socket is closed and 0 returned.
    int Connect(int nTimeout, int bKeepAlive) override;
    // Sends the whole buffer; a send that cannot finish within the timeout given to Connect
    // fails with kErrTimedOut.
    int Send(const char* pData, int nLength) override;
    // Receives until the buffer is full, the peer closes, the bytes form a complete HTTP
    // reply, or the timeout given to Connect has passed since the receive began; in that
    // last case it fails with kErrTimedOut.
    int Receive(char* pBuffer, int nLength) override;
    int ReceiveHeaderRest(std::string& strReply, std::size_t nLimit) override;

private:
    // One receive once data is there, within the reply's time: the count, 0 when the peer
    // closed, -1 on failure (kErrTimedOut when the time is up).
    int ReceiveOnce(char* pBuffer, int nLength);
    // Waits until the socket is readable (or writable) or deadline passes: true when it is,
    // false with the error stored (kErrTimedOut when the time is up).
    bool WaitUntil(bool bWritable, std::chrono::steady_clock::time_point deadline);

    std::chrono::steady_clock::time_point m_replyDeadline;
};
