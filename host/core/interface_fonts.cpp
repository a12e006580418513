#include "core/interface_fonts.hpp"

#include <algorithm>
#include <cctype>

namespace noctavo {
namespace {

bool sameFamily(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

bool isGenericFamily(std::string_view family) {
    constexpr std::array<std::string_view, 7> kGeneric{
        "serif", "sans-serif", "monospace", "cursive", "fantasy", "system-ui", "sans"};
    return std::ranges::any_of(kGeneric, [&](std::string_view g) { return sameFamily(g, family); });
}

// A CSS string, so that a family's name can never end the declaration.
std::string quoted(std::string_view family) {
    std::string out = "\"";
    for (const char c : family) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n' || c == '\r' || c == '\f') {
            out += "\\A ";
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

} // namespace

std::vector<std::string> familiesPresent(std::span<const std::string_view> families,
                                         const FontFamilyMatcher& match) {
    std::size_t skip = 0;
    if (!families.empty() && isGenericFamily(families.back())) {
        if (const auto fallback = match(families.back())) {
            for (; skip + 1 < families.size(); ++skip) {
                const std::string_view family = families[skip];
                if (isGenericFamily(family)) {
                    break;
                }
                const auto drawnWith = match(family);
                // Drawn with a font of its own name, or with another that is not the fallback
                // (an alias the web view may accept): kept, and the rest after it.
                if (!drawnWith || sameFamily(*drawnWith, family) ||
                    !sameFamily(*drawnWith, *fallback)) {
                    break;
                }
            }
        }
    }
    return {families.begin() + static_cast<std::ptrdiff_t>(skip), families.end()};
}

std::string interfaceFontStyleSheet(std::span<const std::string> families) {
    const bool whole = std::ranges::equal(families, kInterfaceFontFamilies);
    if (families.empty() || whole) {
        return {};
    }
    std::string list;
    for (const auto& family : families) {
        if (!list.empty()) {
            list += ", ";
        }
        list += isGenericFamily(family) ? family : quoted(family);
    }
    return ":root { --nv-ui-fonts: " + list + "; }";
}

} // namespace noctavo
