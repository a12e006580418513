#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace noctavo {

// The interface's text font list, as its base style sheet names it in the fallback of
// `--nv-ui-fonts` (a host test holds the two to the same list).
inline constexpr std::array<std::string_view, 4> kInterfaceFontFamilies{"Roboto", "Segoe UI",
                                                                        "Arial", "sans-serif"};

// The family of the font the system would draw `family` with; nothing when it cannot tell.
using FontFamilyMatcher = std::function<std::optional<std::string>(std::string_view family)>;

// `families` less the leading ones the system does not have. The web view looks each family of a
// list up again for every size and weight the page uses, and a missing one costs the most, since
// it then checks for aliases too: at the start page's first layout, the three missing ones above
// took 30 ms. A family counts as missing only when the system would draw it with the very font
// that the list's closing generic family gives, so dropping it cannot change what is drawn.
std::vector<std::string> familiesPresent(std::span<const std::string_view> families,
                                         const FontFamilyMatcher& match);

// A user style sheet that sets the interface's font list to `families`; empty when that is the
// whole list, which the page's own style sheet falls back to anyway.
std::string interfaceFontStyleSheet(std::span<const std::string> families);

} // namespace noctavo
