/*
 * Reads a parameter file into UTF-16 text and writes edited text back in the same encoding.
 * ReadParamFile loads the raw bytes and lets DecodeParamBytes choose the encoding from the
 * byte-order mark. ReplaceParamFile encodes with EncodeParamText, writes a temporary file beside
 * the target with WriteFlushed, and then swaps it in. Failures come back as a user message built
 * from the path and, for writes, the system's error text.
 */
#include "ParamFile.h"

#include "ConsoleLog.h"

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

// Pairs bytes into 16-bit units from nStart on, and an odd trailing byte is dropped. For
// big-endian the first byte of each pair is the high one.
std::wstring FromUtf16(const std::string& bytes, size_t nStart, bool bBigEndian) {
    std::wstring ws;
    ws.reserve((bytes.size() - nStart) / 2);
    for (size_t i = nStart; i + 1 < bytes.size(); i += 2) {
        auto lo = static_cast<unsigned char>(bytes[bBigEndian ? i + 1 : i]);
        auto hi = static_cast<unsigned char>(bytes[bBigEndian ? i : i + 1]);
        ws.push_back(static_cast<wchar_t>(lo | (hi << 8)));
    }
    return ws;
}

// Writes the matching byte-order mark first, then each unit in the chosen order, so
// DecodeParamBytes reads the result back as the same text.
std::string ToUtf16Bytes(const std::wstring& strText, bool bBigEndian) {
    std::string bytes = bBigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (wchar_t ch : strText) {
        const auto lo = static_cast<char>(ch & 0xFF);
        const auto hi = static_cast<char>((ch >> 8) & 0xFF);
        bytes += bBigEndian ? hi : lo;
        bytes += bBigEndian ? lo : hi;
    }
    return bytes;
}

std::string LastErrorText(const std::wstring& strPath) {
    return "cannot read the parameter file \"" + ToUtf8(strPath) + "\"";
}

// The system's text for the calling thread's last error, in parentheses; empty when none.
std::string SystemReason() {
    // Read first, since the calls below may change the thread's last error.
    const DWORD dwError = GetLastError();
    wchar_t* pszText = nullptr;
    const DWORD nLength = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, dwError, 0, reinterpret_cast<wchar_t*>(&pszText), 0, nullptr);
    std::wstring strText = nLength ? std::wstring(pszText, nLength) : std::wstring();
    LocalFree(pszText);
    // Trailing line breaks, spaces and periods are trimmed so the text reads well inside the
    // parentheses. When no text is left, the message falls back to the error number.
    while (!strText.empty() && (strText.back() == L'\n' || strText.back() == L'\r' ||
                                strText.back() == L' ' || strText.back() == L'.'))
        strText.pop_back();
    if (strText.empty())
        return " (error " + std::to_string(dwError) + ")";
    return " (" + ToUtf8(strText) + ")";
}

// The folder of a path, for a temporary file beside it ("." for a bare file name).
std::wstring FolderOf(const std::wstring& strPath) {
    const std::size_t nSlash = strPath.find_last_of(L"\\/");
    if (nSlash == std::wstring::npos)
        return L".";
    // For \a.xml the slash is at 0 and the folder is \, where cutting at the slash would leave an
    // empty string.
    return nSlash == 0 ? strPath.substr(0, 1) : strPath.substr(0, nSlash);
}

// Writes the bytes into a new file and flushes them to the disk before it is closed.
bool WriteFlushed(const std::wstring& strPath, const std::string& bytes) {
    HANDLE hFile = CreateFileW(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    bool bWritten = true;
    // Writes chunks of at most 1 MiB (1 << 20) because WriteFile takes a DWORD count. A write that
    // reports 0 bytes ends the loop as a failure.
    for (std::size_t nDone = 0; bWritten && nDone < bytes.size();) {
        DWORD nWritten = 0;
        const DWORD nChunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - nDone, 1 << 20));
        bWritten =
            WriteFile(hFile, bytes.data() + nDone, nChunk, &nWritten, nullptr) && nWritten > 0;
        nDone += nWritten;
    }
    // Without the flush a power loss after the rename can leave an empty file under the
    // real name.
    bWritten = bWritten && FlushFileBuffers(hFile);
    // CloseHandle may overwrite the last error, so it is saved and restored for SystemReason in
    // the caller.
    const DWORD dwError = GetLastError();
    CloseHandle(hFile);
    SetLastError(dwError);
    return bWritten;
}

} // namespace

bool DecodeParamBytes(const std::string& bytes, std::wstring& strText,
                      ParamFileEncoding& encoding) {
    // For an input shorter than the mark, compare sees fewer bytes and reports a difference. So
    // empty and one-byte files fall through to UTF-8.
    auto starts = [&](const char* bom, size_t n) { return bytes.compare(0, n, bom, n) == 0; };
    if (starts("\xFF\xFE", 2)) {
        encoding = ParamFileEncoding::kUtf16Le;
        strText = FromUtf16(bytes, 2, false);
        return true;
    }
    if (starts("\xFE\xFF", 2)) {
        encoding = ParamFileEncoding::kUtf16Be;
        strText = FromUtf16(bytes, 2, true);
        return true;
    }
    const bool bMark = starts("\xEF\xBB\xBF", 3);
    encoding = bMark ? ParamFileEncoding::kUtf8WithMark : ParamFileEncoding::kUtf8;
    const size_t nStart = bMark ? 3 : 0;
    strText.clear();
    // A file holding only the UTF-8 mark, or no bytes at all, decodes to empty text.
    if (nStart == bytes.size())
        return true;
    const char* p = bytes.data() + nStart;
    int nBytes = static_cast<int>(bytes.size() - nStart);
    // With MB_ERR_INVALID_CHARS, any invalid sequence returns 0, which is reported as a failure
    // instead of being replaced.
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, p, nBytes, nullptr, 0);
    if (n <= 0)
        return false;
    strText.resize(static_cast<size_t>(n));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, p, nBytes, strText.data(), n);
    return true;
}

std::string EncodeParamText(const std::wstring& strText, ParamFileEncoding encoding) {
    switch (encoding) {
    case ParamFileEncoding::kUtf16Le:
        return ToUtf16Bytes(strText, false);
    case ParamFileEncoding::kUtf16Be:
        return ToUtf16Bytes(strText, true);
    case ParamFileEncoding::kUtf8WithMark:
        return "\xEF\xBB\xBF" + ToUtf8(strText);
    case ParamFileEncoding::kUtf8:
        break;
    }
    return ToUtf8(strText);
}

bool ReadParamFile(const std::wstring& strPath, std::wstring& strText, ParamFileEncoding& encoding,
                   std::string& strError) {
    std::ifstream in(strPath.c_str(), std::ios::binary);
    // An open failure is split by whether the path has attributes: none means the file is missing;
    // otherwise it exists but cannot be read.
    if (!in) {
        DWORD dwAttr = GetFileAttributesW(strPath.c_str());
        strError = dwAttr == INVALID_FILE_ATTRIBUTES
                       ? "the parameter file \"" + ToUtf8(strPath) + "\" does not exist"
                       : LastErrorText(strPath);
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        strError = LastErrorText(strPath);
        return false;
    }
    if (!DecodeParamBytes(bytes, strText, encoding)) {
        strError = "the parameter file \"" + ToUtf8(strPath) +
                   "\" is neither UTF-8 nor UTF-16 with a byte-order mark";
        return false;
    }
    return true;
}

bool ReadParamFile(const std::wstring& strPath, std::wstring& strText, std::string& strError) {
    ParamFileEncoding encoding;
    return ReadParamFile(strPath, strText, encoding, strError);
}

bool ReplaceParamFile(const std::wstring& strPath, const std::wstring& strText,
                      ParamFileEncoding encoding, std::string& strError) {
    const std::string strName = "\"" + ToUtf8(strPath) + "\"";
    // Read before the swap. INVALID_FILE_ATTRIBUTES means there is no target, and the new file is
    // moved into place instead of replacing one.
    const DWORD dwAttributes = GetFileAttributesW(strPath.c_str());
    wchar_t szTemp[MAX_PATH];
    // With 0 as the unique number, GetTempFileNameW creates the empty file itself, so each later
    // failure deletes it. Using the target's folder keeps the swap on one volume.
    if (!GetTempFileNameW(FolderOf(strPath).c_str(), L"jhc", 0, szTemp)) {
        strError = "cannot create a temporary file beside " + strName + SystemReason();
        return false;
    }
    if (!WriteFlushed(szTemp, EncodeParamText(strText, encoding))) {
        strError = "cannot write the new parameter file beside " + strName + SystemReason();
        DeleteFileW(szTemp);
        return false;
    }
    // ReplaceFileW keeps the old file's attributes, security and creation time; a file that
    // went meanwhile is simply created, the rename written through before it returns.
    const bool bReplaced =
        dwAttributes != INVALID_FILE_ATTRIBUTES
            ? ReplaceFileW(strPath.c_str(), szTemp, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                           nullptr, nullptr) != FALSE
            : MoveFileExW(szTemp, strPath.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
    if (!bReplaced) {
        strError = "cannot replace the parameter file " + strName + SystemReason();
        DeleteFileW(szTemp);
        return false;
    }
    // Not every implementation carries the attributes over: set them where they differ.
    if (dwAttributes != INVALID_FILE_ATTRIBUTES &&
        GetFileAttributesW(strPath.c_str()) != dwAttributes &&
        !SetFileAttributesW(strPath.c_str(), dwAttributes)) {
        strError = "saved " + strName + ", but its attributes could not be kept" + SystemReason();
        return false;
    }
    return true;
}
