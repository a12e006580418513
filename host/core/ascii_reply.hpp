#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace noctavo::json {

// The window hands each reply to the page as a JavaScript string. The engine keeps a string
// with one byte per character only while every character is ASCII; a single Cyrillic letter
// in a megabyte of picture data doubles what is converted and copied into the page (measured:
// 2.8 MB of ASCII arrives in 36-66 ms, with seven Cyrillic letters added in 52-188 ms).
//
// Returns `json` with every non-ASCII character written as a \u escape (a surrogate pair
// beyond the basic plane) when that makes the page's copy smaller, which is the case while
// under about one character in five is non-ASCII; otherwise nothing, and the reply goes as
// it is. The page parses both to the same value. Nothing too for text that is not valid
// UTF-8, which the reply writers never produce.
std::optional<std::string> asciiEscapedIfSmaller(std::string_view json);

} // namespace noctavo::json
