/*
 * Splits one plain Winsock request into two calls. Start connects to port 80 and sends, leaving
 * the socket open. Finish drains the reply, then shuts down and closes the socket.
 */
#include "PlainWinsockRequest.h"

SOCKET StartPlainRequest(const std::string& strAddress, const std::string& strRequest) {
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
        return s;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(80);
    addr.sin_addr.s_addr = inet_addr(strAddress.c_str());
    if (connect(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
        send(s, strRequest.data(), static_cast<int>(strRequest.size()), 0) !=
            static_cast<int>(strRequest.size())) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

void FinishPlainRequest(SOCKET s) {
    char reply[512];
    // Any recv result of zero or below ends the drain, so an error ends it just as a close does.
    while (recv(s, reply, sizeof reply, 0) > 0) {
    }
    shutdown(s, SD_BOTH);
    closesocket(s);
}
