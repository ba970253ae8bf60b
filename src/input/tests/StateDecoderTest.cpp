/*
 * Table-driven checks of ReportState: each case builds a JoystickState from axis values and
 * pressed buttons, runs it with a given button count through a recording handler, and expects
 * exactly one report. The cases expect any pressed button within the count to win over the axes,
 * the lowest index first, and otherwise a move whose third value is lZ plus lRz (100 + 100 gives
 * 200, 100 + -100 gives 0).
 */
#include "input/StateDecoder.h"
#include "input/tests/RecordingHandler.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// MakeState writes each index in pressed into rgbButtons without a check, so indices must fit that
// array; nButtons is passed as is and may exceed it.
struct DecodeCase {
    const char* name;
    unsigned nButtons;
    std::initializer_list<int> pressed;
    int x, y, z, rz;
    Report expected;
};

JoystickState MakeState(const DecodeCase& c) {
    JoystickState state;
    state.lX = c.x;
    state.lY = c.y;
    state.lZ = c.z;
    state.lRz = c.rz;
    for (int n : c.pressed)
        state.rgbButtons[n] = JoystickState::kPressed;
    return state;
}

// The last two cases test the count at both ends: with a count of 0, a pressed button 0 still
// yields the axes, and with a count of 200, button 127 is still reported.
const DecodeCase kCases[] = {
    {"stick only", 12, {}, 100, -40, 0, 0, Report::Move(100, -40, 0)},
    {"zoom axes cancel", 12, {}, 0, 0, 100, -100, Report::Move(0, 0, 0)},
    {"zoom axes add", 12, {}, 0, 0, 100, 100, Report::Move(0, 0, 200)},
    {"zoom rotation alone drives zoom", 12, {}, 0, 0, 0, -100, Report::Move(0, 0, -100)},
    {"first button is 0", 12, {0}, 100, 0, 0, 0, Report::Press(0)},
    {"lowest of two wins", 12, {5, 2}, 0, 0, 0, 0, Report::Press(2)},
    {"held button hides the stick", 12, {3}, 100, 100, 100, 0, Report::Press(3)},
    {"button past the count is ignored", 12, {12}, 7, 8, 9, 0, Report::Move(7, 8, 9)},
    {"no buttons: always axes", 0, {0}, 1, 2, 3, 0, Report::Move(1, 2, 3)},
    {"last of 128 examined", 200, {127}, 0, 0, 0, 0, Report::Press(127)},
};

TEST(StateDecoder, ReportsOneButtonOrTheAxes) {
    for (const DecodeCase& c : kCases) {
        CRecordingHandler handler;
        ReportState(MakeState(c), c.nButtons, handler);
        EXPECT_EQ(handler.Reports(), std::vector<Report>{c.expected}) << c.name;
    }
}

TEST(StateDecoder, OnlyTheHighBitMeansPressed) {
    // 0x01 and 0x7F lack bit 0x80 and must read as released; 0xFF below has it and must read as
    // pressed.
    for (unsigned char value : {0x01, 0x7F}) {
        JoystickState state;
        state.rgbButtons[0] = value;
        CRecordingHandler handler;
        ReportState(state, 4, handler);
        EXPECT_EQ(handler.Reports(), std::vector<Report>{Report::Move(0, 0, 0)}) << int(value);
    }
    JoystickState state;
    state.rgbButtons[1] = 0xFF;
    CRecordingHandler handler;
    ReportState(state, 4, handler);
    EXPECT_EQ(handler.Reports(), std::vector<Report>{Report::Press(1)});
}

} // namespace
