#pragma once
// The command line of camsim.

#include "CameraTestServer.h"

#include <string>
#include <vector>

struct CamsimCamera {
    std::string strAddress;
    CameraReply reply = CameraReply::Ok;
};

struct CamsimOptions {
    bool bHelp = false;
    int nPort = 80;
    std::vector<CamsimCamera> cameras;
};

// Reads "[--port N] ADDRESS[=MODE]...". Returns false with *pstrError set on a bad argument.
bool ParseCamsimOptions(const std::vector<std::string>& args, CamsimOptions* pOptions,
                        std::string* pstrError);

// The MODE word of a reply kind, as the command line spells it.
const char* CameraReplyName(CameraReply reply);

extern const char kCamsimHelp[];
