/*
 * Maps a brand text to a brand kind, and a kind to a behaviour class, both to create a behaviour
 * from a camera record and to copy an existing one. Creation and cloning switch over the same six
 * kinds. A clone checks the source's dynamic type against the kind's class before the copy
 * constructor runs, and throws -1 on a mismatch or an unknown kind.
 */
#include "camera/AxisBehaviour.h"
#include "camera/CameraBehaviour.h"
#include "camera/DefaultBehaviour.h"
#include "camera/JVCBehaviour.h"
#include "camera/PanasIPROBehaviour.h"
#include "camera/PanasonicBehaviour.h"
#include "camera/SonyBehaviour.h"

#include <string>
#include <typeinfo>

namespace {

template <class TBehaviour>
std::unique_ptr<CCameraBehaviour> CloneAs(const CCameraBehaviour& source) {
    // typeid compares the exact dynamic type, so even a class derived from TBehaviour is refused;
    // this is what makes the static_cast below valid.
    if (typeid(source) != typeid(TBehaviour))
        throw -1;
    return std::make_unique<TBehaviour>(static_cast<const TBehaviour&>(source));
}

} // namespace

CameraBrand ParseCameraBrand(const char* pszBrand) {
    // A null text is treated as an unknown brand.
    if (pszBrand == nullptr)
        return kBrandDefault;
    // Only ASCII letters change case: no other byte of a UTF-8 text can turn into one of
    // the brand names.
    std::string strUpper(pszBrand);
    // For example, "Panasonic i-Pro" becomes "PANASONIC I-PRO" and matches kind 3, while " AXIS"
    // with a leading space falls to the default.
    for (char& c : strUpper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    const struct {
        const char* pszName;
        CameraBrand brand;
    } kBrands[] = {
        {"AXIS", kBrandAxis},
        {"SONY", kBrandSony},
        {"PANASONIC", kBrandPanasonic},
        {"PANASONIC I-PRO", kBrandPanasonicIPro},
        {"JVC", kBrandJvc},
    };
    // Whole texts are compared, so "PANASONIC" never matches the I-PRO entry, and the order of the
    // table does not matter.
    for (const auto& entry : kBrands) {
        if (strUpper == entry.pszName)
            return entry.brand;
    }
    return kBrandDefault;
}

std::unique_ptr<CCameraBehaviour> CreateCameraBehaviour(CameraBrand kind,
                                                        const CameraParams& params) {
    switch (kind) {
    case kBrandAxis:
        return std::make_unique<CAxisBehaviour>(params);
    case kBrandPanasonic:
        return std::make_unique<CPanasonicBehaviour>(params);
    case kBrandPanasonicIPro:
        return std::make_unique<CPanasIPROBehaviour>(params);
    case kBrandSony:
        return std::make_unique<CSonyBehaviour>(params);
    case kBrandJvc:
        return std::make_unique<CJVCBehaviour>(params);
    case kBrandDefault:
        return std::make_unique<CDefaultBehaviour>(params);
    // Any kind outside 1..6 has no class, so no object is made.
    default:
        throw -1;
    }
}

std::unique_ptr<CCameraBehaviour> CloneCameraBehaviour(CameraBrand kind,
                                                       const CCameraBehaviour& source) {
    switch (kind) {
    case kBrandAxis:
        return CloneAs<CAxisBehaviour>(source);
    case kBrandPanasonic:
        return CloneAs<CPanasonicBehaviour>(source);
    case kBrandPanasonicIPro:
        return CloneAs<CPanasIPROBehaviour>(source);
    case kBrandSony:
        return CloneAs<CSonyBehaviour>(source);
    case kBrandJvc:
        return CloneAs<CJVCBehaviour>(source);
    case kBrandDefault:
        return CloneAs<CDefaultBehaviour>(source);
    default:
        throw -1;
    }
}
