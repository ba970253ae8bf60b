#include "camera/SendRequest.h"

#include "camera/SocketOs.h"

int SendRequest(CTCPSocket& socket, const std::string& strRequest, int nTimeout, int bKeepAlive) {
    if (socket.Connect(nTimeout, bKeepAlive) != 1)
        return -1;

    if (socket.Send(strRequest.data(), static_cast<int>(strRequest.size())) == -1 &&
        socket.TakeLastError() != sockos::kErrTimedOut) {
        socket.Close();
        return -1;
    }

    char reply[kReplyBufferSize] = {};
    if (socket.Receive(reply, kReplyBufferSize) == -1 &&
        socket.TakeLastError() != sockos::kErrTimedOut) {
        socket.Close();
        return -1;
    }

    if (!bKeepAlive)
        socket.Close();
    return 0;
}
