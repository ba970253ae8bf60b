#include "diag/Diagnostics.h"

#include "diag/DiagnosticOutput.h"
#include "diag/RateLimitedLog.h"

namespace diag {

void Report(const std::string& strKey, const std::string& strLine) noexcept {
    try {
        static CRateLimitedLog log(std::chrono::seconds(10));
        if (const std::optional<std::string> text =
                log.Admit(strKey, strLine, CRateLimitedLog::Clock::now()))
            WriteLine(*text);
    } catch (...) {
        // Out of memory while formatting: the line is lost, the caller goes on.
    }
}

} // namespace diag
