#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace noctavo {

// Strict: a '%' not followed by two hex digits makes the whole text malformed, so what a
// path or command name means never depends on how a lenient decoder guesses.
std::optional<std::string> percentDecode(std::string_view text);

} // namespace noctavo
