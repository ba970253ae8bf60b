/*
 * Tests DescribeRequestFailure, which turns a camera number, its address, the request path, a
 * RequestOutcome and whether a Digest answer was sent into a one-line report. The line reads
 * "camera N (address) path: cause; what to check". For a 401 the cause depends on the challenge
 * scheme and on the Digest flag, and text from the address or challenge has its control bytes
 * replaced by "?" so the report stays on one line.
 */
#include "camera/RequestDiagnostics.h"
#include "camera/SocketOs.h"

#include <gtest/gtest.h>

namespace {

// Builds an outcome; the defaults, no status and empty texts, suit failures that happen before any
// reply.
RequestOutcome Outcome(RequestFailure failure, int nError, int nStatus = -1,
                       const char* pszChallenges = "", const char* pszBodyError = "") {
    RequestOutcome outcome;
    outcome.failure = failure;
    outcome.nSocketError = nError;
    outcome.nStatus = nStatus;
    outcome.strChallenges = pszChallenges;
    outcome.strBodyError = pszBodyError;
    return outcome;
}

// Each cause in one line, with what to check.
TEST(RequestDiagnostics, SaysWhichCameraWhichPathWhyAndWhatToCheck) {
    // The three 401 cases differ only in the challenge scheme and the Digest flag: Basic, a sent
    // Digest answer refused, or an unsupported scheme quoted back.
    const struct {
        RequestOutcome outcome;
        bool bDigestSent;
        const char* pszAfterPath;
    } kCases[] = {
        {Outcome(RequestFailure::Connect, sockos::kErrConnectionRefused), false,
         "connection refused; check that the camera is on and its address"},
        {Outcome(RequestFailure::Connect, sockos::kErrTimedOut), false,
         "no connection within 1000 ms; check the camera's address and the network"},
        {Outcome(RequestFailure::NoReply, sockos::kErrTimedOut), false,
         "no reply within 1000 ms; check that this is the camera's address"},
        {Outcome(RequestFailure::HttpStatus, 0, 401, "Basic realm=\"cam\""), false,
         "HTTP 401, Basic authorization refused; check login and password"},
        {Outcome(RequestFailure::HttpStatus, 0, 401, "Digest realm=\"cam\", nonce=\"n\""), true,
         "HTTP 401, the Digest answer was refused; check login and password"},
        {Outcome(RequestFailure::HttpStatus, 0, 401, "Negotiate"), false,
         "HTTP 401, the camera asks for an authentication this component cannot give "
         "(WWW-Authenticate: Negotiate); check the camera's authentication settings"},
        {Outcome(RequestFailure::HttpStatus, 0, 404), false,
         "HTTP 404, the camera does not know this command; check the camera's brand"},
        {Outcome(RequestFailure::BodyError, 0, 200, "", "Error: invalid preset"), false,
         "the camera reports \"Error: invalid preset\"; check the camera's brand and preset "
         "numbers"},
    };
    for (const auto& c : kCases) {
        // Every case uses the same camera, address and path, so only the text after the prefix
        // varies.
        const RequestFailureReport report =
            DescribeRequestFailure(104, "127.0.0.12", "/p?x=1", c.outcome, c.bDigestSent, false);
        EXPECT_EQ(report.strLine, std::string("camera 104 (127.0.0.12) /p?x=1: ") + c.pszAfterPath);
        // Only the start of the key is checked: it carries the same camera and address as the
        // line.
        EXPECT_EQ(report.strKey.rfind("camera 104 (127.0.0.12) ", 0), 0u);
    }
}

// An address that cannot be sent, or a camera's challenge, is shown without its control
// bytes: the line stays one line and cannot forge another in the log file.
TEST(RequestDiagnostics, AnUnsendableAddressIsShownOnOneLine) {
    // CR and LF each become "?", and the BadHost cause states that nothing was sent.
    const RequestFailureReport report = DescribeRequestFailure(
        104, "127.0.0.12\r\nX-Extra: 1", "/p", Outcome(RequestFailure::BadHost, 0), false, false);
    EXPECT_EQ(report.strLine,
              "camera 104 (127.0.0.12??X-Extra: 1) /p: the address holds a space or a control "
              "character, which would change the request's lines; nothing was sent; check the "
              "camera's ip in the parameter document");
    // ESC is replaced like CR, so "\x1B[2J" appears as "?[2J".
    const RequestFailureReport challenge = DescribeRequestFailure(
        104, "127.0.0.12", "/p", Outcome(RequestFailure::HttpStatus, 0, 401, "Bearer\rX\x1B[2J"),
        false, false);
    EXPECT_EQ(challenge.strLine,
              "camera 104 (127.0.0.12) /p: HTTP 401, the camera asks for an authentication this "
              "component cannot give (WWW-Authenticate: Bearer?X?[2J); check the camera's "
              "authentication settings");
}

} // namespace
