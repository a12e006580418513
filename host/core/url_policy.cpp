/*
 * Decides which addresses may be passed to the system's handlers, and returns an accepted address
 * unchanged. checkOpenableUrl first refuses empty text and risky characters, then reads the scheme
 * and applies that scheme's own test. Web addresses must parse in curl with a host, while mailto
 * and tel need only something after the colon. A scheme outside these four is refused.
 */
#include "url_policy.hpp"

#include <algorithm>
#include <array>
#include <curl/curl.h>
#include <memory>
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

struct CurlUrlDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};

// Uses curl only as a parser; no connection is made. A failed allocation counts as no host, so the
// address is refused.
bool hasWebHost(std::string_view url) {
    std::unique_ptr<CURLU, CurlUrlDeleter> handle(curl_url());
    if (!handle) {
        return false;
    }
    const std::string text(url);
    if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        return false;
    }
    char* host = nullptr;
    if (curl_url_get(handle.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK || host == nullptr) {
        return false;
    }
    const bool present = host[0] != '\0';
    curl_free(host);
    return present;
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
