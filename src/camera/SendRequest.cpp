#include "camera/SendRequest.h"

#include "camera/HttpReply.h"
#include "camera/SocketOs.h"

#include <string_view>

namespace {

int Fail(CTCPSocket& socket, RequestOutcome& outcome, RequestFailure failure) {
    socket.Close();
    outcome.failure = failure;
    return -1;
}

} // namespace

int SendRequest(CTCPSocket& socket, const std::string& strRequest, int nTimeout, int bKeepAlive,
                RequestOutcome* pOutcome) {
    RequestOutcome local;
    RequestOutcome& outcome = pOutcome != nullptr ? *pOutcome : local;
    outcome = RequestOutcome();

    if (socket.Connect(nTimeout, bKeepAlive) != 1) {
        outcome.nSocketError = socket.TakeLastError();
        return Fail(socket, outcome, RequestFailure::Connect);
    }

    if (socket.Send(strRequest.data(), static_cast<int>(strRequest.size())) == -1) {
        outcome.nSocketError = socket.TakeLastError();
        if (outcome.nSocketError != sockos::kErrTimedOut)
            return Fail(socket, outcome, RequestFailure::Send);
    }

    char reply[kReplyBufferSize] = {};
    if (socket.Receive(reply, kReplyBufferSize) == -1) {
        outcome.nSocketError = socket.TakeLastError();
        if (outcome.nSocketError != sockos::kErrTimedOut)
            return Fail(socket, outcome, RequestFailure::Receive);
    }
    // A reply that has not ended in time is judged by what arrived: a camera may keep the
    // connection open after a reply whose length it does not tell.
    const std::string_view received(reply, static_cast<std::size_t>(socket.LastReceived()));
    if (received.empty())
        return Fail(socket, outcome, RequestFailure::NoReply);
    outcome.nStatus = HttpStatusCode(received);
    if (outcome.nStatus < 0)
        return Fail(socket, outcome, RequestFailure::NotHttp);

    if (outcome.nStatus == 401) {
        // The challenges may come after more than the usual buffer's worth of headers.
        std::string strReply(received);
        if (!HasWholeHeaderBlock(strReply))
            socket.ReceiveHeaderRest(strReply, kChallengeReplyLimit); // what came is used
        outcome.strChallenges = WwwAuthenticateValues(strReply);
    }
    if (outcome.nStatus >= 400)
        return Fail(socket, outcome, RequestFailure::HttpStatus);
    outcome.strBodyError = BodyErrorText(received);
    if (!outcome.strBodyError.empty())
        return Fail(socket, outcome, RequestFailure::BodyError);

    outcome.nSocketError = 0; // a send or reply wait that ran out of time did no harm
    if (!bKeepAlive)
        socket.Close();
    return 0;
}
