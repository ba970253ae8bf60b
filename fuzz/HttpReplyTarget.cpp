// A camera's reply, in fuzzer-chosen chunks, read by the real socket class and request code
// over a scripted socket layer. The read must end on a complete response, 512 bytes (the
// header block of a 401 up to its limit), the close, a failure or the time limit, and never
// loop: every receive takes a step of the script. The outcome must agree with the status,
// and the diagnostic line of a failure must stay one line whatever the camera sent.
// Input: steps; a byte 0xFF closes, 0xFE resets, 0xFD reports readiness without data, any
// other byte n is followed by n bytes of data. Once the steps are used up nothing more arrives in
// time.

#include "FuzzChecks.h"
#include "ScriptedSocketOs.h"
#include "camera/HttpReply.h"
#include "camera/RequestDiagnostics.h"
#include "camera/SendRequest.h"
#include "camera/TCPSocketSync.h"

namespace {

const char kRequest[] = "GET /p HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";

void ReadScript(const std::uint8_t* pData, std::size_t nSize, SocketScript& script) {
    std::size_t i = 0;
    while (i < nSize) {
        const std::uint8_t b = pData[i++];
        ScriptStep step;
        if (b == 0xFF) {
            step.kind = ScriptStep::kClose;
        } else if (b == 0xFE) {
            step.kind = ScriptStep::kReset;
        } else if (b == 0xFD) {
            step.kind = ScriptStep::kSpurious;
        } else {
            const std::size_t n = std::min<std::size_t>(b, nSize - i);
            step.bytes.assign(reinterpret_cast<const char*>(pData + i), n);
            i += n;
            if (n == 0)
                continue;
        }
        script.steps.push_back(std::move(step));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    SocketScript& script = TheSocketScript();
    script = SocketScript();
    ReadScript(pData, nSize, script);
    const std::size_t nSteps = script.steps.size();

    CTCPSocketSync socket("127.0.0.1", 80);
    RequestOutcome outcome;
    const int nResult = SendRequest(socket, kRequest, 1000, 0, &outcome);

    FuzzCheck(script.sent == kRequest, "the whole request is sent once");
    FuzzCheck(script.nReceiveCalls <= nSteps + script.nBytesTaken + 1,
              "every receive takes a step: the read never loops");
    FuzzCheck(script.nBytesTaken <= kReplyBufferSize + kChallengeReplyLimit,
              "no more than the reply buffer and the 401 header limit is read");
    FuzzCheck((nResult == 0) == (outcome.failure == RequestFailure::None),
              "success and the outcome agree");
    if (nResult == 0)
        FuzzCheck(outcome.nStatus >= 0 && outcome.nStatus < 400, "success has a status below 400");
    if (outcome.failure == RequestFailure::HttpStatus)
        FuzzCheck(outcome.nStatus >= 400, "a refused status is 400 or more");
    if (nResult != 0) {
        const RequestFailureReport report =
            DescribeRequestFailure(1, "127.0.0.1", "/p", outcome, false, false);
        FuzzCheck(!HasControlBesideLineEnds(report.strLine + report.strKey) &&
                      (report.strLine + report.strKey).find_first_of("\r\n\t") == std::string::npos,
                  "the diagnostic line of a failed request is one line of text");
    }
    FuzzCheck(!socket.IsConnected(), "the connection is closed afterwards");
    return 0;
}
