#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace noctavo::platform {

// The family of the font the system's font matching gives for `family` at the interface's text
// size and regular weight, matched as the web view matches a family of a CSS list; nothing when
// the system has no font matching to ask.
std::optional<std::string> matchedFontFamily(std::string_view family);

} // namespace noctavo::platform
