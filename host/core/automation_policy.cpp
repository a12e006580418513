/*
 * Decides from the text of the inspector address alone whether automation may go ahead. The check
 * splits the address at its last colon, reads the port with parseNumber, and accepts as host
 * either the literal [::1] or four octets that begin with 127. No name is looked up, so
 * "localhost:4444" is refused.
 */
#include "automation_policy.hpp"

#include <charconv>
#include <string>

namespace noctavo {
namespace {

// Decimal digits only, no sign, no leading zero; WebKit reads the port the same way.
std::optional<unsigned> parseNumber(std::string_view text, unsigned maximum) {
    // Five digits hold the largest port, 65535, and can't overflow the value. A lone "0" passes,
    // which octets need; the port is checked for zero separately.
    if (text.empty() || text.size() > 5 || (text.size() > 1 && text.front() == '0')) {
        return std::nullopt;
    }
    unsigned value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value > maximum) {
        return std::nullopt;
    }
    return value;
}

// A dotted IPv4 literal in 127.0.0.0/8, the only loopback block.
bool isIpv4Loopback(std::string_view host) {
    unsigned parts = 0;
    std::optional<unsigned> first;
    while (true) {
        // Without a further dot, the rest of the host is the last octet. "127.1" fails with two
        // parts, and "127.0.0.1." on its empty fifth.
        const auto dot = host.find('.');
        const auto octet = parseNumber(host.substr(0, dot), 255);
        if (!octet) {
            return false;
        }
        if (parts++ == 0) {
            first = octet;
        }
        if (dot == std::string_view::npos) {
            break;
        }
        host.remove_prefix(dot + 1);
    }
    return parts == 4 && first == 127U;
}

} // namespace

Result<void> checkAutomationServerAddress(std::optional<std::string_view> address) {
    if (!address) {
        return fail("--automation is given by a WebDriver server, which also sets "
                    "WEBKIT_INSPECTOR_SERVER; it is not set");
    }
    const auto refuse = [&] {
        return fail("--automation needs WEBKIT_INSPECTOR_SERVER to be a loopback address and "
                    "port, such as 127.0.0.1:4444; it is \"" +
                    std::string(*address) + "\"");
    };
    // The last colon, because an IPv6 host has its own: "[::1]:4444" splits into "[::1]" and
    // "4444".
    const auto colon = address->rfind(':');
    if (colon == std::string_view::npos) {
        return refuse();
    }
    const auto host = address->substr(0, colon);
    const auto port = parseNumber(address->substr(colon + 1), 65535);
    if (!port || *port == 0) {
        return refuse();
    }
    if (host != "[::1]" && !isIpv4Loopback(host)) {
        return refuse();
    }
    return {};
}

} // namespace noctavo
