#pragma once
// Where a diagnostic line goes on this platform: the debug output and the log file named by
// RODARADOZOVIDA_LOG. Failures to write are swallowed.

#include <string>

namespace diag {
void WriteLine(const std::string& strLine) noexcept;
}
