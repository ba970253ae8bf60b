#pragma once
// joyhost's output: one line per message, prefixed with the wall-clock time (HH:MM:SS.mmm),
// so the demo can merge it with the lines of the camera simulator and the virtual joystick.
// Lines are whole even when events arrive on the component's input thread while the main
// thread prints. Text is UTF-8; a console gets it as UTF-16, a pipe or file as UTF-8 bytes.

#include <string>

std::string ToUtf8(const wchar_t* pwsz);
std::string ToUtf8(const std::wstring& ws);
std::wstring FromUtf8(const std::string& s);

// "HH:MM:SS.mmm <text>" on standard output.
void PrintTimedLine(const std::string& strText);
// "joyhost: <text>" on standard error, no time: messages for the user, not the timeline.
void PrintError(const std::string& strText);
// Plain text on standard output (help).
void PrintText(const std::string& strText);
