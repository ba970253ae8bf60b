#include "CamsimOptions.h"

#include "camera/SocketOs.h"

const char kCamsimHelp[] =
    "Usage: camsim [--port N] ADDRESS[=MODE]...\n"
    "\n"
    "Simulated network cameras: listens on port 80 (or N) of each IPv4 ADDRESS, for example\n"
    "  camsim 127.0.0.11 127.0.0.12=silent\n"
    "and prints every request it receives on standard output, one line each:\n"
    "  HH:MM:SS.mmm ADDRESS:PORT <- PEER REQUEST-LINE\n"
    "for example\n"
    "  14:03:07.215 127.0.0.11:80 <- 127.0.0.1:40512 GET /axis-cgi/com/ptz.cgi?"
    "continuouszoommove=0 HTTP/1.1\n"
    "The time is local time of day; ADDRESS:PORT is the camera the request arrived on and\n"
    "PEER the address and port of the sender. Bytes other than printable ASCII in the\n"
    "request line appear as \\xNN. A connection that ends before its request is complete\n"
    "prints what arrived.\n"
    "\n"
    "MODE says how that camera answers:\n"
    "  ok          200, then closes the connection (the default)\n"
    "  large       a 200 reply of 1200 bytes, then closes\n"
    "  silent      never answers; keeps the connection until the sender closes it\n"
    "  keep-open   a complete 200 (Content-Length: 0), then keeps the connection open\n"
    "  reset       resets the connection once the request has arrived\n"
    "  refuse      does not listen: connects are refused\n"
    "  black-hole  listens with a full backlog and never accepts: connects hang\n"
    "\n"
    "camsim runs until it is killed (Ctrl+C, SIGINT or SIGTERM); it does not read standard\n"
    "input, so it can run in the background. Status messages go to standard error.\n"
    "Listening on port 80 needs root (or CAP_NET_BIND_SERVICE) on Linux.\n";

namespace {

// The one table of mode names: what the command line accepts is what the status line prints.
const struct {
    const char* pszName;
    CameraReply reply;
} kModes[] = {
    {"ok", CameraReply::Ok},
    {"large", CameraReply::Large},
    {"silent", CameraReply::Silent},
    {"keep-open", CameraReply::KeepOpen},
    {"reset", CameraReply::Reset},
    {"refuse", CameraReply::Refuse},
    {"black-hole", CameraReply::BlackHole},
};

bool ParseReply(const std::string& strMode, CameraReply* pReply) {
    for (const auto& mode : kModes) {
        if (strMode == mode.pszName) {
            *pReply = mode.reply;
            return true;
        }
    }
    return false;
}

bool ParsePort(const std::string& strText, int* pnPort) {
    if (strText.empty() || strText.size() > 5 ||
        strText.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *pnPort = std::stoi(strText);
    return *pnPort >= 1 && *pnPort <= 65535;
}

} // namespace

const char* CameraReplyName(CameraReply reply) {
    for (const auto& mode : kModes) {
        if (mode.reply == reply)
            return mode.pszName;
    }
    return "?";
}

bool ParseCamsimOptions(const std::vector<std::string>& args, CamsimOptions* pOptions,
                        std::string* pstrError) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& strArg = args[i];
        if (strArg == "--help" || strArg == "-h") {
            pOptions->bHelp = true;
            return true;
        }
        if (strArg == "--port") {
            if (i + 1 >= args.size() || !ParsePort(args[i + 1], &pOptions->nPort)) {
                *pstrError = "--port needs a port number from 1 to 65535";
                return false;
            }
            ++i;
            continue;
        }
        CamsimCamera camera;
        const std::size_t nEquals = strArg.find('=');
        camera.strAddress = strArg.substr(0, nEquals);
        if (nEquals != std::string::npos &&
            !ParseReply(strArg.substr(nEquals + 1), &camera.reply)) {
            *pstrError = "unknown mode in \"" + strArg + "\"";
            return false;
        }
        if (sockos::ParseIPv4(camera.strAddress.c_str()) == sockos::kNoAddress) {
            *pstrError = "not an IPv4 address: \"" + camera.strAddress + "\"";
            return false;
        }
        pOptions->cameras.push_back(camera);
    }
    if (pOptions->cameras.empty()) {
        *pstrError = "no camera address given";
        return false;
    }
    return true;
}
