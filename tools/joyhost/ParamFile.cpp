#include "ParamFile.h"

#include "ConsoleLog.h"

#include <windows.h>

#include <fstream>
#include <iterator>

namespace {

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

std::string LastErrorText(const std::wstring& strPath) {
    return "cannot read the parameter file \"" + ToUtf8(strPath) + "\"";
}

} // namespace

bool DecodeParamBytes(const std::string& bytes, std::wstring& strText) {
    auto starts = [&](const char* bom, size_t n) { return bytes.compare(0, n, bom, n) == 0; };
    if (starts("\xFF\xFE", 2)) {
        strText = FromUtf16(bytes, 2, false);
        return true;
    }
    if (starts("\xFE\xFF", 2)) {
        strText = FromUtf16(bytes, 2, true);
        return true;
    }
    size_t nStart = starts("\xEF\xBB\xBF", 3) ? 3 : 0;
    strText.clear();
    if (nStart == bytes.size())
        return true;
    const char* p = bytes.data() + nStart;
    int nBytes = static_cast<int>(bytes.size() - nStart);
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, p, nBytes, nullptr, 0);
    if (n <= 0)
        return false;
    strText.resize(static_cast<size_t>(n));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, p, nBytes, strText.data(), n);
    return true;
}

bool ReadParamFile(const std::wstring& strPath, std::wstring& strText, std::string& strError) {
    std::ifstream in(strPath.c_str(), std::ios::binary);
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
    if (!DecodeParamBytes(bytes, strText)) {
        strError = "the parameter file \"" + ToUtf8(strPath) +
                   "\" is neither UTF-8 nor UTF-16 with a byte-order mark";
        return false;
    }
    return true;
}

bool WriteParamFile(const std::wstring& strPath, const std::wstring& strText,
                    std::string& strError) {
    std::ofstream out(strPath.c_str(), std::ios::binary | std::ios::trunc);
    std::string bytes = ToUtf8(strText);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        strError = "cannot write the parameter file \"" + ToUtf8(strPath) + "\"";
        return false;
    }
    return true;
}
