#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace noctavo::json {

// Hand-written writers for the reply hot path (row sets), where building a JSON tree
// first would cost more than the query itself.

// Appends `text` as a JSON string literal. Invalid UTF-8 (SQLite does not police TEXT)
// becomes U+FFFD so the reply always parses.
void appendString(std::string& out, std::string_view text);
void appendInteger(std::string& out, std::int64_t value);
// Shortest text that reads back as the same double; non-finite values become null.
void appendNumber(std::string& out, double value);

} // namespace noctavo::json
