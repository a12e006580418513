/*
 * Turns a request path into the decompressed bytes and MIME type of an embedded file.
 * AssetTable::find has assetKeyForRequest reduce the path to a key, compares that key with the
 * table's paths exactly, and unpacks the match anew on each request. A malformed path, an unknown
 * key and data that fails to unpack all give the same empty result.
 */
#include "assets.hpp"

#include "percent_decoding.hpp"

#include <algorithm>
#include <array>
#include <utility>
#include <zstd.h>

namespace noctavo {
std::optional<std::string> assetKeyForRequest(std::string_view requestPath) {
    // The query is cut off before decoding, so an encoded question mark stays in the name:
    // "/a%3Fb?x" becomes "/a?b".
    const auto queryStart = requestPath.find_first_of("?#");
    if (queryStart != std::string_view::npos) {
        requestPath = requestPath.substr(0, queryStart);
    }
    auto decoded = percentDecode(requestPath);
    if (!decoded || decoded->empty() || decoded->front() != '/') {
        return std::nullopt;
    }
    const std::string& path = *decoded;
    // These checks run on the decoded text, so a backslash or NUL written as %5C or %00 is caught
    // too.
    if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos ||
        path.find("//") != std::string::npos) {
        return std::nullopt;
    }
    // Dot segments are refused rather than resolved: no legitimate file name uses them.
    for (std::size_t start = 1; start <= path.size();) {
        // The last segment has no slash after it, and min turns npos into the end of the path. A
        // trailing slash leaves an empty last segment, which passes.
        const auto end = std::min(path.find('/', start), path.size());
        const std::string_view segment(path.data() + start, end - start);
        if (segment == "." || segment == "..") {
            return std::nullopt;
        }
        start = end + 1;
    }
    if (path == "/") {
        return std::string("/index.html");
    }
    return path;
}

std::string_view mimeTypeForPath(std::string_view path) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kTypes{{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".webp", "image/webp"},
        {".ico", "image/x-icon"},
        {".woff2", "font/woff2"},
        {".woff", "font/woff"},
        {".ttf", "font/ttf"},
        {".wasm", "application/wasm"},
        {".txt", "text/plain; charset=utf-8"},
    }};
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    // A dot before the last slash belongs to a directory: "/v1.2/readme" has no extension.
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
        const auto extension = path.substr(dot);
        for (const auto& [ext, type] : kTypes) {
            // Only the request's side is lowered, so entries in kTypes must be lower case. Lengths
            // are compared as well, which keeps ".js" from matching ".json".
            if (std::equal(
                    ext.begin(), ext.end(), extension.begin(), extension.end(),
                    [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b + 32 : b); })) {
                return type;
            }
        }
    }
    return "application/octet-stream";
}

std::optional<ServedAsset> AssetTable::find(std::string_view requestPath) const {
    const auto key = assetKeyForRequest(requestPath);
    if (!key) {
        return std::nullopt;
    }
    const auto found = std::find_if(assets_.begin(), assets_.end(),
                                    [&](const EmbeddedAsset& asset) { return asset.path == *key; });
    if (found == assets_.end()) {
        return std::nullopt;
    }
    ServedAsset served;
    served.body.resize(found->size);
    // The buffer is exactly the recorded size: longer content makes zstd report an error, and
    // shorter content fails the comparison below.
    const std::size_t written = ZSTD_decompress(served.body.data(), served.body.size(),
                                                found->compressed.data(), found->compressed.size());
    if (ZSTD_isError(written) || written != found->size) {
        return std::nullopt;
    }
    served.mimeType = std::string(mimeTypeForPath(*key));
    return served;
}

} // namespace noctavo
