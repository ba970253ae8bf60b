/*
 * Turns UTF-8 credential text into bytes of the system ANSI code page by way of UTF-16, and throws
 * CParamError when the conversion fails.
 */
#include "params/CredentialText.h"
#include "params/ParamError.h"
#include "params/TextUtf.h"

#include <windows.h>

std::string CredentialBytes(const std::string& utf8) {
    const std::u16string wide = Utf8ToUtf16(utf8);
    if (wide.empty())
        return {};
    const auto* pWide = reinterpret_cast<const wchar_t*>(wide.data());
    const int nWide = static_cast<int>(wide.size());
    // The first call only measures the output; the second fills a buffer of exactly that many
    // bytes.
    const int nBytes = WideCharToMultiByte(CP_ACP, 0, pWide, nWide, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(nBytes), '\0');
    if (nBytes <= 0 || WideCharToMultiByte(CP_ACP, 0, pWide, nWide, bytes.data(), nBytes, nullptr,
                                           nullptr) != nBytes)
        throw CParamError(ParamErrc::kPlatform, "credentials: code page conversion failed");
    return bytes;
}
