/*
 * Parses camsim's command line into a list of cameras and describes each camera back in the same
 * words. ParseCamsimOptions walks the arguments: --help stops at once, --port consumes the next
 * argument, and any other argument is an IPv4 address, optionally followed by '=' and
 * comma-separated settings. ApplySetting matches each setting against the kReplies and kAuthModes
 * tables and the valued prefixes. DescribeCamsimCamera reads the same tables and prefixes in
 * reverse, so what it prints is text the parser accepts. kCamsimHelp is printed for --help and
 * after any parse error.
 */
#include "CamsimOptions.h"

#include "camera/SocketOs.h"

#include <chrono>
#include <cstddef>

const char kCamsimHelp[] =
    "Usage: camsim [--port N] ADDRESS[=SETTING[,SETTING...]]...\n"
    "\n"
    "Simulated network cameras: listens on port 80 (or N) of each IPv4 ADDRESS, for example\n"
    "  camsim 127.0.0.11 127.0.0.12=silent 127.0.0.13=digest-only,sha256\n"
    "and prints every request it receives on standard output, one line each:\n"
    "  HH:MM:SS.mmm ADDRESS:PORT <- PEER REQUEST-LINE | auth=SCHEME -> ANSWER\n"
    "for example\n"
    "  14:03:07.215 127.0.0.11:80 <- 127.0.0.1:40512 GET /axis-cgi/com/ptz.cgi?"
    "continuouszoommove=0 HTTP/1.1 | auth=Basic -> 200\n"
    "The time is local time of day; ADDRESS:PORT is the camera the request arrived on and\n"
    "PEER the address and port of the sender. SCHEME is the scheme of the request's\n"
    "Authorization line (Basic, Digest, ...) or \"none\"; ANSWER is the status code the\n"
    "camera answers with, or \"none\" when it does not answer. Bytes other than printable\n"
    "ASCII in the request line appear as \\xNN. A connection that ends before its request is\n"
    "complete prints what arrived.\n"
    "\n"
    "SETTINGs say how that camera answers (one of these; ok is the default):\n"
    "  ok          200, then closes the connection\n"
    "  large       a 200 reply of 1200 bytes, then closes\n"
    "  silent      never answers; keeps the connection until the sender closes it\n"
    "  keep-open   a complete 200 (Content-Length: 0), then keeps the connection open\n"
    "  reset       resets the connection once the request has arrived\n"
    "  refuse      does not listen: connects are refused\n"
    "  black-hole  listens with a full backlog and never accepts: connects hang\n"
    "and what it demands before it obeys (for ok, large and keep-open; a request that does\n"
    "not pass is answered 401 with the camera's challenges):\n"
    "  none          nothing (the default)\n"
    "  basic         Basic with the camera's login and password\n"
    "  digest        Basic or Digest; a refusal offers both\n"
    "  digest-only   Digest only; Basic is refused with a Digest challenge\n"
    "  sha256        Digest offers SHA-256 first, then MD5 (else MD5 only)\n"
    "  nonce-uses=N     a nonce goes stale after N requests (401 with stale=true)\n"
    "  nonce-seconds=N  a nonce goes stale N seconds after it was issued\n"
    "  login=TEXT       the camera's login (default admin)\n"
    "  password=TEXT    the camera's password (default 12345); a sender with another\n"
    "                   password is refused every time\n"
    "for example 127.0.0.16=digest-only,login=operator,password=demo\n"
    "\n"
    "camsim runs until it is killed (Ctrl+C, SIGINT or SIGTERM); it does not read standard\n"
    "input, so it can run in the background. Status messages go to standard error.\n"
    "Listening on port 80 needs root (or CAP_NET_BIND_SERVICE) on Linux.\n";

namespace {

// One table of words per kind of setting: what the command line accepts is what the status
// line prints.
const struct {
    const char* pszName;
    CameraReply reply;
} kReplies[] = {
    {"ok", CameraReply::Ok},
    {"large", CameraReply::Large},
    {"silent", CameraReply::Silent},
    {"keep-open", CameraReply::KeepOpen},
    {"reset", CameraReply::Reset},
    {"refuse", CameraReply::Refuse},
    {"black-hole", CameraReply::BlackHole},
};

const struct {
    const char* pszName;
    CameraAuthMode mode;
} kAuthModes[] = {
    {"none", CameraAuthMode::None},
    {"basic", CameraAuthMode::Basic},
    {"digest", CameraAuthMode::Digest},
    {"digest-only", CameraAuthMode::DigestOnly},
};

// These prefixes are used both to match a setting and to print it, so a description always repeats
// the command-line syntax.
const char kNonceUses[] = "nonce-uses=";
const char kNonceSeconds[] = "nonce-seconds=";
const char kLogin[] = "login=";
const char kPassword[] = "password=";

// A decimal number from nMin to nMax, without sign or other characters.
bool ParseNumber(const std::string& strText, int nMin, int nMax, int* pnValue) {
    // At most nine digits keeps the value below 1,000,000,000, which fits an int, so stoi cannot
    // throw. An empty text, a sign such as "-1" and any other character are rejected before stoi
    // is reached.
    if (strText.empty() || strText.size() > 9 ||
        strText.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *pnValue = std::stoi(strText);
    // The value is written even when it is out of range. For example "nonce-uses=0" stores 0 and
    // then returns false.
    return *pnValue >= nMin && *pnValue <= nMax;
}

bool StartsWith(const std::string& strText, const char* pszPrefix, std::string* pstrRest) {
    const std::string strPrefix(pszPrefix);
    // compare clamps the count to the text's length, so a text shorter than the prefix compares
    // unequal instead of failing.
    if (strText.compare(0, strPrefix.size(), strPrefix) != 0)
        return false;
    *pstrRest = strText.substr(strPrefix.size());
    return true;
}

// One SETTING word into the camera; false when it is none of them.
bool ApplySetting(const std::string& strSetting, CamsimCamera* pCamera) {
    // Each setting changes a single field, so a later setting of the same kind overrides an
    // earlier one: "sha256,md5" ends with MD5.
    for (const auto& entry : kReplies) {
        if (strSetting == entry.pszName) {
            pCamera->reply = entry.reply;
            return true;
        }
    }
    for (const auto& entry : kAuthModes) {
        if (strSetting == entry.pszName) {
            pCamera->auth.mode = entry.mode;
            return true;
        }
    }
    CameraAuthSettings& auth = pCamera->auth;
    if (strSetting == "sha256" || strSetting == "md5") {
        // "md5" exists only to clear bSha256 again.
        auth.bSha256 = strSetting == "sha256";
        return true;
    }
    std::string strValue;
    int nValue = 0;
    // On failure nNonceUses keeps whatever ParseNumber stored, but the false result aborts the
    // whole parse anyway.
    if (StartsWith(strSetting, kNonceUses, &strValue))
        return ParseNumber(strValue, 1, 1000000, &auth.nNonceUses);
    if (StartsWith(strSetting, kNonceSeconds, &strValue)) {
        if (!ParseNumber(strValue, 1, 86400, &nValue))
            return false;
        auth.nonceLifetime = std::chrono::seconds(nValue);
        return true;
    }
    // The value is everything after the prefix, so it may contain '=' or ':' and may be empty. It
    // cannot contain a comma, because commas split the settings.
    if (StartsWith(strSetting, kLogin, &strValue)) {
        auth.strLogin = strValue;
        return true;
    }
    if (StartsWith(strSetting, kPassword, &strValue)) {
        auth.strPassword = strValue;
        return true;
    }
    return false;
}

const char* ReplyName(CameraReply reply) {
    for (const auto& entry : kReplies) {
        if (entry.reply == reply)
            return entry.pszName;
    }
    return "?";
}

const char* AuthModeName(CameraAuthMode mode) {
    for (const auto& entry : kAuthModes) {
        if (entry.mode == mode)
            return entry.pszName;
    }
    return "?";
}

} // namespace

std::string DescribeCamsimCamera(const CamsimCamera& camera) {
    std::string strText = ReplyName(camera.reply);
    const CameraAuthSettings& auth = camera.auth;
    // With no authentication only the reply word is printed, for example "silent".
    if (auth.mode == CameraAuthMode::None)
        return strText;
    strText += std::string(", ") + AuthModeName(auth.mode);
    // Basic has no hash and no nonce, so these parts are printed only for the Digest modes.
    if (auth.mode != CameraAuthMode::Basic) {
        strText += auth.bSha256 ? " sha256" : " md5";
        if (auth.nNonceUses > 0)
            strText += " " + std::string(kNonceUses) + std::to_string(auth.nNonceUses);
        // A nonce limit is printed only when it is positive, so a camera with no limits prints no
        // limit text.
        if (auth.nonceLifetime.count() > 0)
            strText +=
                " " + std::string(kNonceSeconds) +
                std::to_string(
                    std::chrono::duration_cast<std::chrono::seconds>(auth.nonceLifetime).count());
    }
    // The login always ends the text, and the password is never printed.
    return strText + ", login " + auth.strLogin;
}

bool ParseCamsimOptions(const std::vector<std::string>& args, CamsimOptions* pOptions,
                        std::string* pstrError) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& strArg = args[i];
        // --help returns at once. Later arguments, even invalid ones, are never read, and the
        // check for at least one camera is skipped.
        if (strArg == "--help" || strArg == "-h") {
            pOptions->bHelp = true;
            return true;
        }
        if (strArg == "--port") {
            // The port must be the next argument. "--port" given last, or "--port 0", fails.
            if (i + 1 >= args.size() || !ParseNumber(args[i + 1], 1, 65535, &pOptions->nPort)) {
                *pstrError = "--port needs a port number from 1 to 65535";
                return false;
            }
            // Skips the number so that it is not read as an address.
            ++i;
            continue;
        }
        CamsimCamera camera;
        // Without '=', find returns npos, and substr(0, npos) takes the whole argument as the
        // address.
        const std::size_t nEquals = strArg.find('=');
        camera.strAddress = strArg.substr(0, nEquals);
        if (sockos::ParseIPv4(camera.strAddress.c_str()) == sockos::kNoAddress) {
            *pstrError = "not an IPv4 address: \"" + camera.strAddress + "\"";
            return false;
        }
        // The settings after '=', separated by commas; a login or password holds no comma.
        for (std::size_t nStart = nEquals; nStart != std::string::npos;) {
            const std::size_t nEnd = strArg.find(',', nStart + 1);
            const std::string strSetting = strArg.substr(nStart + 1, nEnd - nStart - 1);
            if (!ApplySetting(strSetting, &camera)) {
                *pstrError = "unknown setting \"" + strSetting + "\" in \"" + strArg + "\"";
                return false;
            }
            nStart = nEnd;
        }
        // A repeated address is appended again as a separate camera.
        pOptions->cameras.push_back(camera);
    }
    // At least one camera is required, so "--port 81" alone is an error.
    if (pOptions->cameras.empty()) {
        *pstrError = "no camera address given";
        return false;
    }
    return true;
}
