/*
 * Turns the command line into a DevArguments in one left-to-right pass, in which the first bad
 * argument ends the pass with an error and no partial result. A flag that takes a value consumes
 * the argument after it, and port and token texts go through their own checks before they are
 * stored.
 */
#include "dev/dev_arguments.hpp"

#include <algorithm>
#include <charconv>

namespace noctavo::dev {
namespace {

// The token travels in a URL, a cookie and a header, so it is limited to characters that
// need no escaping in any of them.
bool isSafeToken(std::string_view token) {
    return !token.empty() && token.size() <= 256 &&
           std::all_of(token.begin(), token.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_' || c == '.' || c == '~';
           });
}

Result<int> parsePort(std::string_view text) {
    int port = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    // from_chars stops at the first character it cannot use, so the end check is what refuses
    // "80x". "65536" parses well and is refused by the range.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || port < 0 ||
        port > 65535) {
        return fail("--port needs a number from 0 to 65535, not '" + std::string(text) + "'");
    }
    return port;
}

} // namespace

Result<DevArguments> parseDevArguments(std::span<const std::string_view> args) {
    DevArguments parsed;
    // Port 0 is both the default and a valid value, so parsed.port alone cannot show a repeated
    // flag.
    bool seenPort = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view flag = args[i];
        if (flag == "--help" || flag == "-h") {
            // Help does not end the pass: a later unknown argument still turns the result into an
            // error.
            parsed.help = true;
            continue;
        }
        if (flag != "--app-dir" && flag != "--port" && flag != "--token") {
            return fail("unknown argument '" + std::string(flag) + "'");
        }
        if (i + 1 >= args.size()) {
            return fail(std::string(flag) + " needs a value");
        }
        // The value is taken as it stands, even with leading dashes: "--token --port" stores
        // "--port" as the token.
        const std::string_view value = args[++i];
        if (flag == "--app-dir") {
            if (parsed.appDirectory || value.empty()) {
                return fail("--app-dir is given twice or empty");
            }
            parsed.appDirectory = std::filesystem::path(value);
        } else if (flag == "--port") {
            if (seenPort) {
                return fail("--port is given twice");
            }
            auto port = parsePort(value);
            if (!port) {
                return port.error();
            }
            parsed.port = port.value();
            seenPort = true;
        } else {
            if (parsed.token) {
                return fail("--token is given twice");
            }
            if (!isSafeToken(value)) {
                return fail("--token may hold only letters, digits, '-', '_', '.' and '~' "
                            "(at most 256)");
            }
            parsed.token = std::string(value);
        }
    }
    return parsed;
}

} // namespace noctavo::dev
