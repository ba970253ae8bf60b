#pragma once
// Saying why something failed, for whoever looks after the installation: one line per
// failing cause through the platform's debug output (OutputDebugStringW on Windows) and,
// when the environment variable RODARADOZOVIDA_LOG names a file, appended to it. Reporting
// never throws and never makes its caller fail; repeats are limited so that a dead camera
// under a deflected stick cannot flood the log or slow the input thread.

#include <string>

namespace diag {

// The environment variable that names the log file.
constexpr char kLogVariable[] = "RODARADOZOVIDA_LOG";

// Reports strLine. strKey names the thing and the cause (a camera and its failure, say):
// the first line of a key goes out at once, later ones at most every 10 seconds, each with
// the number of its repeats that were left out. Safe from any thread.
void Report(const std::string& strKey, const std::string& strLine) noexcept;

} // namespace diag
