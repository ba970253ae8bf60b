/*
 * Reads a module's full path with GetModuleFileNameW, doubling the buffer until the path fits, and
 * finds the current module through the linker's image-base symbol.
 */
#include "com/ModulePath.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

HRESULT GetModulePath(HMODULE hModule, std::wstring& strPath) {
    constexpr DWORD kLongestPath = 32768;
    for (DWORD nSize = MAX_PATH; nSize <= kLongestPath; nSize *= 2) {
        strPath.assign(nSize, L'\0');
        SetLastError(ERROR_SUCCESS);
        const DWORD nLength = GetModuleFileNameW(hModule, &strPath[0], nSize);
        if (nLength == 0) {
            const DWORD dwError = GetLastError();
            return HRESULT_FROM_WIN32(dwError != ERROR_SUCCESS ? dwError : ERROR_INVALID_HANDLE);
        }
        // A result equal to nSize means the path was cut short. The sizes tried are 260, 520 and
        // so on up to 16640, because 33280 exceeds the limit.
        if (nLength < nSize) {
            strPath.resize(nLength);
            return S_OK;
        }
    }
    strPath.clear();
    return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
}

HMODULE ThisModule() {
    return reinterpret_cast<HMODULE>(&__ImageBase);
}
