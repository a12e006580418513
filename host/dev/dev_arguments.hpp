/*
 * Holds the parsed command line and the usage text; an optional left unset leaves the choice of
 * directory or token to the caller.
 */
#pragma once

#include "core/result.hpp"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace noctavo::dev {

struct DevArguments {
    std::optional<std::filesystem::path> appDirectory;
    int port = 0;
    std::optional<std::string> token;
    // The other fields may be set as well, so a caller tests this one first.
    bool help = false;
};

// Reads `--app-dir DIR [--port N] [--token T]` (the program name excluded).
Result<DevArguments> parseDevArguments(std::span<const std::string_view> args);

inline constexpr std::string_view kDevUsage =
    "usage: noctavo-dev [--app-dir DIR] [--port N] [--token T]\n"
    "  --app-dir DIR  application directory holding the databases (default: the user's)\n"
    "  --port N       port on 127.0.0.1, 0 or absent for a free one\n"
    "  --token T      access token of letters, digits, '-', '_', '.', '~' (default: random)\n";

} // namespace noctavo::dev
