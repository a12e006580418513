#include "navigation_policy.hpp"

#include "url_policy.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace noctavo {
namespace {

constexpr std::array kExternalSchemes = {std::string_view("http"), std::string_view("https"),
                                         std::string_view("mailto"), std::string_view("tel")};

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

// WebKit hands us serialized URLs, which never contain these; seeing one means the text did
// not come from a URL parser and nothing about it can be trusted.
bool hasControlOrSpace(std::string_view uri) {
    return std::ranges::any_of(uri, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
}

// RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":", returned lower-cased.
std::optional<std::string> schemeOf(std::string_view uri) {
    const auto colon = uri.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return std::nullopt;
    }
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = lowerAscii(uri[i]);
        const bool alpha = c >= 'a' && c <= 'z';
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!alpha && !(i > 0 && other)) {
            return std::nullopt;
        }
        scheme.push_back(c);
    }
    return scheme;
}

} // namespace

bool isAppUri(std::string_view uri) {
    if (hasControlOrSpace(uri)) {
        return false;
    }
    const auto scheme = schemeOf(uri);
    if (!scheme || *scheme != kAppScheme) {
        return false;
    }
    auto rest = uri.substr(kAppScheme.size() + 1);
    if (!rest.starts_with("//")) {
        return false;
    }
    rest.remove_prefix(2);
    // The whole authority must be the host: "app@elsewhere" or "app:8080" are other origins.
    const auto authority = rest.substr(0, rest.find_first_of("/?#"));
    return equalsIgnoringAsciiCase(authority, kAppHost);
}

NavigationVerdict decideNavigation(std::string_view uri, NavigationKind kind) {
    if (hasControlOrSpace(uri)) {
        return NavigationVerdict::Refuse;
    }
    if (isAppUri(uri)) {
        // A second window would be a second page holding the reply channel.
        return kind == NavigationKind::Navigation ? NavigationVerdict::Allow
                                                  : NavigationVerdict::Refuse;
    }
    const auto scheme = schemeOf(uri);
    if (!scheme || std::ranges::find(kExternalSchemes, *scheme) == kExternalSchemes.end()) {
        return NavigationVerdict::Refuse;
    }
    return checkOpenableUrl(uri).ok() ? NavigationVerdict::OpenExternally
                                      : NavigationVerdict::Refuse;
}

} // namespace noctavo
