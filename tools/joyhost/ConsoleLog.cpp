/*
 * Converts between UTF-16 and UTF-8 and writes joyhost's output to the standard handles. The three
 * print functions share one mutex around a single write each, so a line from the component's input
 * thread and one from the main thread never interleave. PrintTimedLine takes its timestamp before
 * the lock, so the time shows when the line was asked for.
 */
#include "ConsoleLog.h"

#include <windows.h>

#include <cstdio>
#include <mutex>

namespace {

// Serialises every write made through PrintTimedLine, PrintError and PrintText.
std::mutex g_outputLock;

void WriteUtf8(DWORD nStdHandle, const std::string& strText) {
    HANDLE hOut = GetStdHandle(nStdHandle);
    if (hOut == nullptr || hOut == INVALID_HANDLE_VALUE)
        return;
    DWORD dwMode = 0;
    DWORD dwWritten = 0;
    // GetConsoleMode succeeds only on a console handle. A pipe or a file fails it and gets the
    // UTF-8 bytes unchanged.
    if (GetConsoleMode(hOut, &dwMode)) {
        // A console takes UTF-16 whatever its code page; UTF-8 bytes would show as noise.
        std::wstring ws = FromUtf8(strText);
        WriteConsoleW(hOut, ws.data(), static_cast<DWORD>(ws.size()), &dwWritten, nullptr);
        return;
    }
    WriteFile(hOut, strText.data(), static_cast<DWORD>(strText.size()), &dwWritten, nullptr);
}

} // namespace

std::string ToUtf8(const wchar_t* pwsz) {
    if (pwsz == nullptr || *pwsz == L'\0')
        return {};
    // With length -1 the count includes the terminator: L"ab" gives 3. So n <= 1 means there is
    // nothing to convert, and the resize below drops the terminator, leaving 2.
    int n = WideCharToMultiByte(CP_UTF8, 0, pwsz, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return {};
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, pwsz, -1, s.data(), n, nullptr, nullptr);
    s.resize(static_cast<size_t>(n - 1));
    return s;
}

std::string ToUtf8(const std::wstring& ws) {
    return ToUtf8(ws.c_str());
}

std::wstring FromUtf8(const std::string& s) {
    if (s.empty())
        return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring ws(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), ws.data(), n);
    return ws;
}

void PrintTimedLine(const std::string& strText) {
    SYSTEMTIME st;
    GetLocalTime(&st);
    char szTime[16];
    std::snprintf(szTime, sizeof szTime, "%02u:%02u:%02u.%03u ", st.wHour, st.wMinute, st.wSecond,
                  st.wMilliseconds);
    std::lock_guard<std::mutex> lock(g_outputLock);
    WriteUtf8(STD_OUTPUT_HANDLE, szTime + strText + "\n");
}

void PrintError(const std::string& strText) {
    std::lock_guard<std::mutex> lock(g_outputLock);
    WriteUtf8(STD_ERROR_HANDLE, "joyhost: " + strText + "\n");
}

void PrintText(const std::string& strText) {
    std::lock_guard<std::mutex> lock(g_outputLock);
    WriteUtf8(STD_OUTPUT_HANDLE, strText);
}
