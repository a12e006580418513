#include "url_policy.hpp"

#include <algorithm>
#include <array>
#include <optional>

namespace noctavo {
namespace {

Error refusal(std::string_view url, std::string_view why) {
    return fail("refusing to open " + std::string(url) + ": " + std::string(why));
}

// Plain ranges, because std::isalpha depends on the locale and is undefined for negative char
// values.
bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"   (RFC 3986, section 3.1)
std::optional<std::string> schemeOf(std::string_view url) {
    const auto colon = url.find(':');
    // The colon tests come first, so front() is not reached for an empty text.
    if (colon == std::string_view::npos || colon == 0 || !isAlpha(url.front())) {
        return std::nullopt;
    }
    std::string scheme;
    for (char c : url.substr(0, colon)) {
        // In "example.com/a:b" the slash precedes the colon, so there is no scheme.
        // "localhost:8080" does yield the scheme "localhost", which the caller then refuses.
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') {
            return std::nullopt;
        }
        // Adding 32 turns an ASCII capital into its small letter ('A' 65 to 'a' 97), so "HTTPS:"
        // matches "https".
        scheme.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
    }
    return scheme;
}

// authority = [ userinfo "@" ] host [ ":" port ]   (RFC 3986, section 3.2), after "scheme://"
// and up to the first "/", "?" or "#". Only whether a host is there matters: the handler
// that opens the address reads it again.
bool hasWebHost(std::string_view url) {
    auto rest = url.substr(url.find(':') + 1);
    if (!rest.starts_with("//")) {
        return false;
    }
    rest.remove_prefix(2);
    auto authority = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    std::string_view host = authority;
    std::string_view port;
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) {
            return false;
        }
        host = authority.substr(1, close - 1);
        const auto after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':') {
            return false;
        }
        port = after.empty() ? after : after.substr(1);
    } else if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    return !host.empty() && std::all_of(port.begin(), port.end(), isDigit);
}

} // namespace

Result<std::string> checkOpenableUrl(std::string_view url) {
    if (url.empty()) {
        return fail("refusing to open an empty address");
    }
    // Control characters and spaces can split an address into something else on its way
    // to a handler; backslashes are read as slashes by some handlers and not others.
    const bool unsafeCharacter = std::any_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, UTF-8 bytes such as 0xD0 are negative and would pass for control
        // characters; the cast lets them through.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x21 || byte == 0x7f || c == '\\';
    });
    if (unsafeCharacter) {
        return refusal(url, "it contains spaces, control characters or backslashes");
    }
    const auto scheme = schemeOf(url);
    if (!scheme) {
        return refusal(url, "it has no scheme");
    }
    if (*scheme == "http" || *scheme == "https") {
        if (!hasWebHost(url)) {
            return refusal(url, "it is not a valid web address");
        }
        return std::string(url);
    }
    if (*scheme == "mailto" || *scheme == "tel") {
        // The extra one is the colon: "mailto:" is 7 characters, 6 + 1, and so is refused. What
        // follows the colon is not examined further.
        if (url.size() == scheme->size() + 1) {
            return refusal(url, "it names no recipient");
        }
        return std::string(url);
    }
    return refusal(url, "only http, https, mailto and tel addresses are opened");
}

} // namespace noctavo
