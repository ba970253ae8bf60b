// The parameter document as Init takes it: load, then the whole runtime binding with every
// camera address pointed at a loopback address where nothing listens (a request is refused
// at once, no run waits on a network). Every document that loads must serialise to a text
// that loads again and serialises the same way: what Config hands back is always accepted by
// Init. Input: UTF-8 text, or UTF-16LE after the byte order mark FF FE.

#include "FuzzChecks.h"
#include "LoopbackAddress.h"
#include "params/ParamDocument.h"
#include "params/RuntimeBinding.h"

#include <string>

namespace {

// DirectInput reports at most 128 buttons.
constexpr int kButtons = 128;

std::u16string Utf16Le(const std::uint8_t* pData, std::size_t nSize) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < nSize; i += 2)
        text.push_back(static_cast<char16_t>(pData[i] | (pData[i + 1] << 8)));
    return text;
}

bool Load(CParamDocument& document, const std::uint8_t* pData, std::size_t nSize) {
    try {
        if (nSize >= 2 && pData[0] == 0xFF && pData[1] == 0xFE)
            document.Load(Utf16Le(pData + 2, nSize - 2));
        else
            document.LoadUtf8(std::string_view(reinterpret_cast<const char*>(pData), nSize));
        return true;
    } catch (const CParamError&) {
        return false;
    }
}

void CheckRoundTrip(const CParamDocument& document) {
    const std::string first = document.Dom().SerializeUtf8();
    CParamDocument again;
    try {
        again.LoadUtf8(first);
    } catch (const CParamError&) {
        FuzzCheck(false, "a loaded document serialises to a text that loads again");
    }
    FuzzCheck(again.Dom().SerializeUtf8() == first, "a reloaded document serialises the same");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    static const std::string closedAddress = PickFreeLoopbackAddress(80);
    CParamDocument document;
    if (!Load(document, pData, nSize))
        return 0;
    CheckRoundTrip(document);
    try {
        for (CXmlNode& address : document.Dom().SelectNodes("//ip"))
            address.SetText(closedAddress);
        RuntimeBinding binding = BindRuntimeTables(document, kButtons);
        FuzzCheck(binding.pCurrentCamera != nullptr, "a bound document has a current camera");
    } catch (const CParamError&) {
    }
    return 0;
}
