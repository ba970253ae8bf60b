/*
 * Converts UTF-8 to an owned BSTR in two passes: it measures the UTF-16 length, then converts into
 * a buffer of exactly that size.
 */
#include "com/Bstr.h"

#include <windows.h>

#include <climits>

CBstr CBstr::FromUtf8(const std::string& strText) {
    CBstr result;
    if (strText.size() > INT_MAX)
        return result;
    const int nBytes = static_cast<int>(strText.size());
    const int nChars =
        nBytes == 0 ? 0 : MultiByteToWideChar(CP_UTF8, 0, strText.data(), nBytes, nullptr, 0);
    // An nChars of 0 still allocates, which gives an empty BSTR that is not null.
    result.m_bstr = SysAllocStringLen(nullptr, static_cast<UINT>(nChars));
    if (result.m_bstr && nChars > 0)
        MultiByteToWideChar(CP_UTF8, 0, strText.data(), nBytes, result.m_bstr, nChars);
    return result;
}
