/*
 * Tests ParseJoystickScript and DescribeStep on scripts built from strings. One script covers each
 * action with its pause. A table of malformed lines checks that each one is skipped with a
 * numbered error while the lines around it still parse.
 */
#include "JoystickScript.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Wraps the text in a stream because the parser reads from std::istream.
JoystickScript Parse(const std::string& text) {
    std::istringstream in(text);
    return ParseJoystickScript(in);
}

TEST(JoystickScript, ReadsEveryActionWithItsPauseAndDescribesIt) {
    // Comments, blank lines and leading spaces yield no steps. Pauses are seconds, with or without
    // "+", turned into milliseconds: "+0.50" gives 500 and "+0.001" gives 1.
    const JoystickScript script = Parse("# demo\n"
                                        "\n"
                                        "+0.50 axes 100 0 0      # pan right\n"
                                        "0.2 press 3\n"
                                        "  +1 release 3\n"
                                        "+0.001 axes -100 50 100 -100\n"
                                        "+0 notify\n"
                                        "+2.5 lost\n"
                                        "+0.25 back\n");
    // errors.front() is streamed only when the assertion fails, and then the vector has at least
    // one entry.
    ASSERT_TRUE(script.errors.empty()) << script.errors.front();
    struct Expected {
        int nDelayMs;
        const char* description;
    } const expected[] = {{500, "axes X 100 Y 0 Z 0 RZ 0"},
                          {200, "press button 3"},
                          {1000, "release button 3"},
                          {1, "axes X -100 Y 50 Z 100 RZ -100"},
                          {0, "notify (hat)"},
                          {2500, "controller lost"},
                          {250, "controller back"}};
    ASSERT_EQ(script.steps.size(), std::size(expected));
    for (size_t i = 0; i < script.steps.size(); ++i) {
        EXPECT_EQ(script.steps[i].nDelayMs, expected[i].nDelayMs) << i;
        EXPECT_EQ(DescribeStep(script.steps[i]), expected[i].description) << i;
    }
    // The description already shows the axes, but this checks that a negative fourth value lands
    // in nRz itself.
    EXPECT_EQ(script.steps[3].nRz, -100);
}

TEST(JoystickScript, SkipsMalformedLinesAndNamesThem) {
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"press 3", "bad pause \"press\""},
        {"+-1 press 3", "bad pause \"+-1\""},
        {"+nan press 3", "bad pause \"+nan\""},
        {"+99999 press 3", "bad pause \"+99999\""},
        {"+0.5", "no action"},
        {"+0.5 jump", "unknown action \"jump\""},
        {"+0.5 axes 1 2", "axes needs 3 or 4 integers"},
        {"+0.5 axes 1 2 3 4 5", "axes needs 3 or 4 integers"},
        {"+0.5 axes 1 2 x", "axes needs 3 or 4 integers"},
        {"+0.5 axes 1.5 2 3", "axes needs 3 or 4 integers"},
        {"+0.5 press", "press needs a button number from 0 to 127"},
        {"+0.5 press 128", "press needs a button number from 0 to 127"},
        {"+0.5 release -1", "release needs a button number from 0 to 127"},
        {"+0.5 lost now", "lost takes no arguments"},
    };
    for (const auto& c : cases) {
        const JoystickScript script = Parse(std::string("+0 notify\n") + c.line + "\n+0 back\n");
        EXPECT_EQ(script.steps.size(), 2u) << c.line;
        ASSERT_EQ(script.errors.size(), 1u) << c.line;
        EXPECT_EQ(script.errors[0], std::string("line 2: ") + c.error);
    }
}

} // namespace
