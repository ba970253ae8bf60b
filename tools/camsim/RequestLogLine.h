#pragma once
// One line of camsim's output for one request.

#include "CameraTestServer.h"

#include <chrono>
#include <string>

// "HH:MM:SS.mmm ADDRESS:PORT <- PEER REQUEST-LINE" in local time, without a line end.
std::string RequestLogLine(std::chrono::system_clock::time_point when,
                           const CameraConnection& connection);
