#pragma once
// One line of camsim's output for one request.

#include "CameraTestServer.h"

#include <chrono>
#include <string>

// "HH:MM:SS.mmm ADDRESS:PORT <- PEER REQUEST-LINE | auth=SCHEME -> ANSWER" in local time,
// without a line end: the Authorization scheme ("none" without one) and the status code
// answered ("none" when the camera does not answer).
std::string RequestLogLine(std::chrono::system_clock::time_point when,
                           const CameraConnection& connection);
