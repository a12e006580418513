#include "platform/font_matching.hpp"

#include <fontconfig/fontconfig.h>
#include <memory>

namespace noctavo::platform {
namespace {

struct PatternRelease {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternRelease>;

// The interface's base font size, in pixels.
constexpr double kTextPixelSize = 15.0;

} // namespace

std::optional<std::string> matchedFontFamily(std::string_view family) {
    // The same pattern and the same two stages as the web view's own lookup of a family: the
    // user's configuration may substitute, then matching picks the closest font installed.
    Pattern pattern(FcPatternCreate());
    const std::string name(family);
    if (!pattern || !FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue) ||
        !FcPatternAddString(pattern.get(), FC_FAMILY,
                            reinterpret_cast<const FcChar8*>(name.c_str())) ||
        !FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN) ||
        !FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR) ||
        !FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, kTextPixelSize)) {
        return std::nullopt;
    }
    if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern)) {
        return std::nullopt;
    }
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* matched = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &matched) != FcResultMatch ||
        matched == nullptr) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(matched));
}

} // namespace noctavo::platform
