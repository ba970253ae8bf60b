/*
 * Turns the outcome of a failed camera request into a key naming the camera and the kind of cause,
 * and a line adding the path, the cause and a hint on what to check. DescribeCause picks the
 * cause: first by the crypto flag, then by the failure kind, and for connect errors and HTTP
 * statuses by their code. Both parts pass through OneLine. ReportRequestFailure hands the result
 * to diag::Report and swallows any exception.
 */
#include "camera/RequestDiagnostics.h"

#include "camera/DigestChallenge.h"
#include "camera/SocketOs.h"
#include "diag/Diagnostics.h"

namespace {

// strKind ends the report's key and strText ends its line, each after the camera text.
struct Cause {
    std::string strKind; // short, fixed per kind of failure
    std::string strText;
};

std::string ErrorText(int nError) {
    return "error " + std::to_string(nError);
}

// A connect error not listed, such as a reset, falls to the kind "connect" with its number shown,
// e.g. "error 10054".
Cause ConnectCause(int nError) {
    switch (nError) {
    case sockos::kErrConnectionRefused:
        return {"refused", "connection refused; check that the camera is on and its address"};
    case sockos::kErrTimedOut:
        return {"connect timeout", "no connection within " + std::to_string(kRequestTimeoutMs) +
                                       " ms; check the camera's address and the network"};
    case sockos::kErrAddressNotAvailable:
        return {"no address", "the address is not a dotted IPv4 address; check the camera's "
                              "ip in the parameter document"};
    default:
        return {"connect", "connection failed (" + ErrorText(nError) +
                               "); check the camera's address and the network"};
    }
}

// After a Digest answer, a 401 blames the Digest credentials. Otherwise Basic is blamed when
// ParseDigestChallenges finds any challenge, when there are no challenges, or when they begin with
// "Basic". Anything else is an authentication this code cannot answer, and at most 100 bytes of
// the challenge text are quoted.
Cause UnauthorizedCause(const RequestOutcome& outcome, bool bDigestSent) {
    if (bDigestSent)
        return {"digest refused", "HTTP 401, the Digest answer was refused; check login and "
                                  "password"};
    if (!ParseDigestChallenges(outcome.strChallenges).empty() || outcome.strChallenges.empty() ||
        outcome.strChallenges.compare(0, 5, "Basic") == 0)
        return {"basic refused", "HTTP 401, Basic authorization refused; check login and "
                                 "password"};
    constexpr std::size_t kShown = 100;
    return {"unsupported auth",
            "HTTP 401, the camera asks for an authentication this component cannot give "
            "(WWW-Authenticate: " +
                outcome.strChallenges.substr(0, kShown) +
                "); check the camera's authentication settings"};
}

// The kind is the status itself, e.g. "HTTP 404", so each status gets its own key. Any status not
// named, such as 400, gets the generic refusal text.
Cause StatusCause(const RequestOutcome& outcome, bool bDigestSent) {
    const int nStatus = outcome.nStatus;
    const std::string strStatus = "HTTP " + std::to_string(nStatus);
    if (nStatus == 401)
        return UnauthorizedCause(outcome, bDigestSent);
    if (nStatus == 403)
        return {strStatus, strStatus + ", forbidden; check the user's rights on the camera"};
    if (nStatus == 404)
        return {strStatus, strStatus + ", the camera does not know this command; check the "
                                       "camera's brand"};
    if (nStatus >= 500)
        return {strStatus, strStatus + ", the camera failed; check the camera"};
    return {strStatus, strStatus + ", the camera refused the request; check the camera's brand"};
}

// The crypto flag outranks the outcome. RequestFailure::None leaves the switch and ends as the
// kind "unknown".
Cause DescribeCause(const RequestOutcome& outcome, bool bDigestSent, bool bCryptoFailed) {
    if (bCryptoFailed)
        return {"crypto", "no Digest answer: the system's hash or random number functions "
                          "failed"};
    switch (outcome.failure) {
    case RequestFailure::BadHost:
        return {"bad address", "the address holds a space or a control character, which would "
                               "change the request's lines; nothing was sent; check the camera's "
                               "ip in the parameter document"};
    case RequestFailure::Connect:
        return ConnectCause(outcome.nSocketError);
    case RequestFailure::Send:
        return {"send", "the request could not be sent (" + ErrorText(outcome.nSocketError) +
                            "); check the network"};
    case RequestFailure::Receive:
        return {"receive", "the connection failed while the reply was read (" +
                               ErrorText(outcome.nSocketError) + "); check the camera"};
    case RequestFailure::NoReply:
        // nSocketError tells the two NoReply cases apart: kErrTimedOut means the wait ran out, and
        // any other value means the peer closed.
        return {"no reply", outcome.nSocketError == sockos::kErrTimedOut
                                ? "no reply within " + std::to_string(kRequestTimeoutMs) +
                                      " ms; check that this is the camera's address"
                                : "the camera closed the connection without a reply; check "
                                  "the camera"};
    case RequestFailure::NotHttp:
        return {"not http", "the reply is not HTTP; check that this is the camera's address"};
    case RequestFailure::HttpStatus:
        return StatusCause(outcome, bDigestSent);
    case RequestFailure::BodyError:
        return {"body error", "the camera reports \"" + outcome.strBodyError +
                                  "\"; check the camera's brand and preset numbers"};
    case RequestFailure::None:
        break;
    }
    return {"unknown", "failed"};
}

// The address, a camera's challenge or its body text may hold control bytes: one would
// break the line (or start a forged one in the log file), so each shows as '?'.
std::string OneLine(std::string strText) {
    for (char& c : strText) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes from 0x80 up are kept, so UTF-8 text survives; only C0 controls and DEL are
        // replaced.
        if (b < 0x20 || b == 0x7F)
            c = '?';
    }
    return strText;
}

} // namespace

RequestFailureReport DescribeRequestFailure(int nCameraId, const std::string& strAddress,
                                            const std::string& strPath,
                                            const RequestOutcome& outcome, bool bDigestSent,
                                            bool bCryptoFailed) {
    const Cause cause = DescribeCause(outcome, bDigestSent, bCryptoFailed);
    const std::string strCamera = "camera " + std::to_string(nCameraId) + " (" + strAddress + ")";
    return {OneLine(strCamera + " " + cause.strKind),
            OneLine(strCamera + " " + strPath + ": " + cause.strText)};
}

void ReportRequestFailure(int nCameraId, const std::string& strAddress, const std::string& strPath,
                          const RequestOutcome& outcome, bool bDigestSent, bool bCryptoFailed) {
    // The try also covers building the strings, so an allocation failure is dropped as well.
    try {
        const RequestFailureReport report = DescribeRequestFailure(
            nCameraId, strAddress, strPath, outcome, bDigestSent, bCryptoFailed);
        diag::Report(report.strKey, report.strLine);
    } catch (...) {
        // Reporting never makes a request fail twice.
    }
}
