/*
 * Tails the component's diagnostic file. The constructor settles which file to read and where
 * reading starts, and each PrintNewLines call reads what was appended since the previous call. The
 * destructor clears the variable and removes the file only if this object chose it. Complete lines
 * are printed as timed lines, and an unfinished last line waits in m_strPartial for its end.
 */
#include "DiagnosticTail.h"

#include "ConsoleLog.h"
#include "diag/Diagnostics.h"
#include "diag/RateLimitedLog.h"

#include <windows.h>

namespace {

const wchar_t kVariable[] = L"RODARADOZOVIDA_LOG";

std::wstring VariableValue() {
    wchar_t path[MAX_PATH + 1];
    const DWORD nLength = GetEnvironmentVariableW(kVariable, path, MAX_PATH + 1);
    // A value longer than MAX_PATH makes the call return the size it needs, which fails the test,
    // so such a value counts as unset.
    return nLength > 0 && nLength <= MAX_PATH ? std::wstring(path, nLength) : std::wstring();
}

unsigned long long FileSize(const std::wstring& strPath) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(strPath.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

} // namespace

CDiagnosticTail::CDiagnosticTail() {
    m_strPath = VariableValue();
    if (m_strPath.empty()) {
        wchar_t folder[MAX_PATH + 1];
        if (GetTempPathW(MAX_PATH + 1, folder) == 0)
            return;
        m_strPath = std::wstring(folder) + L"joyhost-" + std::to_wstring(GetCurrentProcessId()) +
                    L"-diagnostics.log";
        // Removes any file left under the same process ID. If the variable cannot then be set, the
        // path is cleared and PrintNewLines does nothing.
        DeleteFileW(m_strPath.c_str());
        if (!SetEnvironmentVariableW(kVariable, m_strPath.c_str())) {
            m_strPath.clear();
            return;
        }
        m_bOwnFile = true;
    }
    // FileSize gives 0 for a missing file, so reading then starts at the beginning.
    m_nOffset = FileSize(m_strPath); // what was there before this run is not ours to show
}

CDiagnosticTail::~CDiagnosticTail() {
    if (!m_bOwnFile)
        return;
    SetEnvironmentVariableW(kVariable, nullptr);
    DeleteFileW(m_strPath.c_str());
}

void CDiagnosticTail::PrintNewLines() {
    if (m_strPath.empty())
        return;
    // Write and delete sharing let the component keep appending while this handle is open.
    const HANDLE hFile = CreateFileW(m_strPath.c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return;
    LARGE_INTEGER offset;
    offset.QuadPart = static_cast<LONGLONG>(m_nOffset);
    char buffer[4096];
    DWORD dwRead = 0;
    if (SetFilePointerEx(hFile, offset, nullptr, FILE_BEGIN)) {
        while (ReadFile(hFile, buffer, sizeof buffer, &dwRead, nullptr) && dwRead > 0) {
            m_nOffset += dwRead;
            m_strPartial.append(buffer, dwRead);
        }
    }
    CloseHandle(hFile);
    std::size_t nEnd;
    // Example: reading "a\r\nb" prints "a" and keeps "b" until a later call brings its newline.
    while ((nEnd = m_strPartial.find('\n')) != std::string::npos) {
        std::string strLine = m_strPartial.substr(0, nEnd);
        m_strPartial.erase(0, nEnd + 1);
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        PrintTimedLine("diagnostic: " + UnstampedLogLine(strLine));
    }
}
