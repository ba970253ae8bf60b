#pragma once
// The repeat limit of the diagnostics: per key, the first line at once, then at most one
// line per interval, which tells how many were left out since the last one.

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

class CRateLimitedLog {
public:
    using Clock = std::chrono::steady_clock;

    explicit CRateLimitedLog(Clock::duration interval) : m_interval(interval) {}

    // The text to write now for this line of strKey, or nothing when it is left out.
    // Thread-safe.
    std::optional<std::string> Admit(const std::string& strKey, const std::string& strLine,
                                     Clock::time_point now);

private:
    struct KeyState {
        Clock::time_point lastWritten;
        unsigned long nLeftOut = 0;
    };

    const Clock::duration m_interval;
    std::mutex m_mutex;
    std::map<std::string, KeyState> m_keys;
};

// "2026-12-12 14:42:48.409  text": the form of a line in the log file. The time is local.
std::string StampedLogLine(const std::string& strLine);
// The text of a stamped line without its time; the whole line when it has none.
std::string UnstampedLogLine(const std::string& strLine);
