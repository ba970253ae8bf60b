/*
 * Admit decides, per key, whether a diagnostic line goes out now, and adds the count of repeats
 * left out since the last one. The stamp helpers add and remove the local-time prefix that lines
 * in the log file carry. Admit holds its mutex for the whole decision, so reporters of one key on
 * different threads see one consistent count.
 */
#include "diag/RateLimitedLog.h"

#include <cstdio>
#include <ctime>

std::optional<std::string> CRateLimitedLog::Admit(const std::string& strKey,
                                                  const std::string& strLine,
                                                  Clock::time_point now) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A new key gets a default state and always goes out, whatever its time. try_emplace leaves
    // the state of an existing key untouched.
    const auto [it, bFirst] = m_keys.try_emplace(strKey);
    KeyState& state = it->second;
    if (!bFirst && now - state.lastWritten < m_interval) {
        ++state.nLeftOut;
        return std::nullopt;
    }
    std::string strText = strLine;
    if (state.nLeftOut > 0)
        strText += " (" + std::to_string(state.nLeftOut) +
                   (state.nLeftOut == 1 ? " repeat" : " repeats") + " left out)";
    state.lastWritten = now;
    state.nLeftOut = 0;
    return strText;
}

namespace {
constexpr std::size_t kStampLength = 25; // "YYYY-MM-DD HH:MM:SS.mmm  "
}

std::string StampedLogLine(const std::string& strLine) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const int nMillis = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d  ", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  nMillis);
    return stamp + strLine;
}

std::string UnstampedLogLine(const std::string& strLine) {
    // Only the separator positions are checked, not the digits between them.
    const bool bStamped = strLine.size() >= kStampLength && strLine[4] == '-' &&
                          strLine[10] == ' ' && strLine[19] == '.' &&
                          strLine.compare(23, 2, "  ") == 0;
    return bStamped ? strLine.substr(kStampLength) : strLine;
}
