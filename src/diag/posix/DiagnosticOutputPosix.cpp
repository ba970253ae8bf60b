#include "diag/DiagnosticOutput.h"

#include "diag/Diagnostics.h"
#include "diag/RateLimitedLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace diag {

// No debug output convention here: the log file is the only place.
void WriteLine(const std::string& strLine) noexcept {
    try {
        const char* pszPath = std::getenv(kLogVariable);
        if (pszPath == nullptr || *pszPath == '\0')
            return;
        const int fd = ::open(pszPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        const std::string strText = StampedLogLine(strLine) + "\n";
        // One write per line, so that lines of several writers do not interleave.
        const ssize_t nWritten = ::write(fd, strText.data(), strText.size());
        (void)nWritten;
        ::close(fd);
    } catch (...) {
    }
}

} // namespace diag
