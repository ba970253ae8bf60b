#pragma once
// The command line of camsim.

#include "CameraTestServer.h"

#include <string>
#include <vector>

struct CamsimCamera {
    std::string strAddress;
    CameraReply reply = CameraReply::Ok;
    CameraAuthSettings auth; // mode None unless the command line asks for authentication
};

struct CamsimOptions {
    bool bHelp = false;
    int nPort = 80;
    std::vector<CamsimCamera> cameras;
};

// Reads "[--port N] ADDRESS[=SETTING[,SETTING...]]...". Returns false with *pstrError set on
// a bad argument.
bool ParseCamsimOptions(const std::vector<std::string>& args, CamsimOptions* pOptions,
                        std::string* pstrError);

// How a camera answers and what it demands, in the words of the command line, e.g.
// "ok, digest-only sha256 nonce-uses=3, login admin".
std::string DescribeCamsimCamera(const CamsimCamera& camera);

extern const char kCamsimHelp[];
