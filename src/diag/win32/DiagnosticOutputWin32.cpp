/*
 * Sends each admitted line to the Windows debug output as UTF-16 with a fixed prefix. When the log
 * variable names a file, it then appends the line there, stamped and ending in CRLF, opening the
 * file again for every line. Any exception is caught, so a failure loses only that line.
 */
#include "diag/DiagnosticOutput.h"

#include "diag/Diagnostics.h"
#include "diag/RateLimitedLog.h"

#include <windows.h>

namespace diag {

namespace {

std::wstring Utf8ToWide(const std::string& strText) {
    const int nLength = MultiByteToWideChar(CP_UTF8, 0, strText.data(),
                                            static_cast<int>(strText.size()), nullptr, 0);
    // Empty or unconvertible input gives a length of 0 and so an empty string. The second call
    // fills exactly nLength characters, with no terminator in the count.
    std::wstring wide(static_cast<std::size_t>(nLength > 0 ? nLength : 0), L'\0');
    if (nLength > 0)
        MultiByteToWideChar(CP_UTF8, 0, strText.data(), static_cast<int>(strText.size()), &wide[0],
                            nLength);
    return wide;
}

// The log file's path, read at every line: a host may set the variable after loading us.
std::wstring LogPath() {
    wchar_t path[MAX_PATH + 1];
    wchar_t name[64];
    MultiByteToWideChar(CP_UTF8, 0, kLogVariable, -1, name, 64);
    const DWORD nLength = GetEnvironmentVariableW(name, path, MAX_PATH + 1);
    // An unset or empty variable returns 0. A value longer than MAX_PATH does not fit the buffer
    // and also counts as no log file.
    return nLength > 0 && nLength <= MAX_PATH ? std::wstring(path, nLength) : std::wstring();
}

} // namespace

void WriteLine(const std::string& strLine) noexcept {
    try {
        OutputDebugStringW(Utf8ToWide("RodaradoZovida: " + strLine + "\n").c_str());
        const std::wstring path = LogPath();
        if (path.empty())
            return;
        // Others may read, write and even delete the file while we append.
        const HANDLE hFile = CreateFileW(path.c_str(), FILE_APPEND_DATA,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (hFile == INVALID_HANDLE_VALUE)
            return;
        // The file receives the line's bytes as they are; only the debug output is converted.
        const std::string strText = StampedLogLine(strLine) + "\r\n";
        DWORD nWritten = 0;
        WriteFile(hFile, strText.data(), static_cast<DWORD>(strText.size()), &nWritten, nullptr);
        CloseHandle(hFile);
    } catch (...) {
    }
}

} // namespace diag
