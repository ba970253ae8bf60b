/*
 * Helpers shared by the fuzz targets: a property check that aborts with a message so the fuzzer
 * keeps the input, a splitter of the input on NUL bytes, and a scan for control bytes other than
 * tabs and "\r\n" pairs.
 */
#include "FuzzChecks.h"

#include <cstdio>
#include <cstdlib>

void FuzzCheck(bool held, const char* pszProperty) {
    if (held)
        return;
    std::fprintf(stderr, "property broken: %s\n", pszProperty);
    std::abort();
}

std::vector<std::string_view> SplitInput(const std::uint8_t* pData, std::size_t nSize,
                                         std::size_t nMaxParts) {
    std::string_view rest(reinterpret_cast<const char*>(pData), nSize);
    std::vector<std::string_view> parts;
    // Stopping one part short of nMaxParts leaves room for the final push of the rest, so the cap
    // holds. Even an nMaxParts of 0 or 1 still yields the whole input as one part.
    while (parts.size() + 1 < nMaxParts) {
        const std::size_t nul = rest.find('\0');
        if (nul == std::string_view::npos)
            break;
        parts.push_back(rest.substr(0, nul));
        rest.remove_prefix(nul + 1);
    }
    parts.push_back(rest);
    return parts;
}

bool HasControlBesideLineEnds(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Only a full "\r\n" pair is skipped; a lone '\r' or a lone '\n' counts as a control byte.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        if ((c < 0x20 && c != '\t') || c == 0x7F)
            return true;
    }
    return false;
}
