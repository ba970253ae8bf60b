/*
 * Builds camsim's one line per request from a finished connection. The line holds the local time
 * of day with milliseconds, the camera's address and the peer's, the request line and the
 * Authorization scheme made printable, and the answered status code or "none".
 */
#include "RequestLogLine.h"

#include <cstdio>
#include <ctime>

namespace {

std::string TimeOfDay(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    // Milliseconds since the epoch modulo 1000 give the part of the second that to_time_t drops.
    // For example, 1500 ms gives 500.
    const long nMillis = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() %
        1000);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    // "HH:MM:SS.mmm" is 12 characters, so with the terminator it fits in 16.
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03ld", local.tm_hour, local.tm_min,
                  local.tm_sec, nMillis);
    return text;
}

// The request line as one printable line, whatever a client sent.
std::string Printable(const std::string& strLine) {
    std::string strOut;
    for (unsigned char c : strLine) {
        // The backslash is escaped as \x5C, so a "\x" in the output is always an escape and never
        // text the client sent.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            strOut += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            strOut += escaped;
        }
    }
    return strOut;
}

} // namespace

std::string RequestLogLine(std::chrono::system_clock::time_point when,
                           const CameraConnection& connection) {
    const std::string strAnswer =
        connection.nAnswerStatus > 0 ? std::to_string(connection.nAnswerStatus) : "none";
    return TimeOfDay(when) + " " + connection.strLocal + " <- " + connection.strPeer + " " +
           Printable(connection.RequestLine()) +
           " | auth=" + Printable(CCameraAuthenticator::SchemeOf(connection.strBytes)) + " -> " +
           strAnswer;
}
