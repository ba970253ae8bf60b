/*
 * Drives CRateLimitedLog through a timeline of keyed lines at offsets from an arbitrary
 * steady-clock origin, and checks that stamping a line and then unstamping it gives back the text.
 */
#include "diag/RateLimitedLog.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(RateLimitedLog, FirstLineAtOnceThenOnePerIntervalWithTheRepeatsLeftOut) {
    CRateLimitedLog log(seconds(10));
    const CRateLimitedLog::Clock::time_point t0{};
    // Trace for cam1 refused: the lines at 50 and 9999 ms are left out, so the line at 10000 ms
    // carries 2 repeats. The line at 10001 ms is left out and is counted at 30000 ms. At 45000 ms,
    // 15 s later, none were left out, so the line is bare.
    const struct {
        const char* pszKey;
        milliseconds at;
        const char* pszWritten; // nullptr: left out
    } kSteps[] = {
        {"cam1 refused", milliseconds(0), "line"},
        {"cam1 refused", milliseconds(50), nullptr},
        {"cam1 401", milliseconds(60), "line"}, // another cause of the same camera
        {"cam2 refused", milliseconds(70), "line"},
        {"cam1 refused", milliseconds(9999), nullptr},
        {"cam1 refused", milliseconds(10000), "line (2 repeats left out)"},
        {"cam1 refused", milliseconds(10001), nullptr},
        {"cam1 refused", milliseconds(30000), "line (1 repeat left out)"},
        {"cam1 refused", milliseconds(45000), "line"},
    };
    for (const auto& step : kSteps) {
        SCOPED_TRACE(std::string(step.pszKey) + " at " + std::to_string(step.at.count()));
        const std::optional<std::string> text = log.Admit(step.pszKey, "line", t0 + step.at);
        if (step.pszWritten == nullptr)
            EXPECT_FALSE(text.has_value());
        else
            EXPECT_EQ(text.value_or("<left out>"), step.pszWritten);
    }
}

TEST(RateLimitedLog, StampedLineLosesExactlyItsStamp) {
    const std::string strStamped = StampedLogLine("camera 104: refused");
    // The stamp is 25 characters and the text is 19.
    EXPECT_EQ(strStamped.size(), 25 + 19u);
    EXPECT_EQ(UnstampedLogLine(strStamped), "camera 104: refused");
    EXPECT_EQ(UnstampedLogLine("short"), "short");
}

} // namespace
