#pragma once

#include "result.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace noctavo {

// One embedded interface file: its bytes are stored zstd-compressed inside the executable.
struct EmbeddedAsset {
    std::string_view path; // "/index.html", "/assets/…"
    std::span<const std::uint8_t> compressed;
    std::size_t size; // decompressed size
};

struct ServedAsset {
    std::string body;
    std::string mimeType;
};

// Maps a request path as it arrives on the wire (possibly percent-encoded, possibly with a
// query) to an embedded file. Anything that is not exactly a key of the table is absent:
// the file system is never consulted.
class AssetTable {
  public:
    explicit AssetTable(std::span<const EmbeddedAsset> assets) : assets_(assets) {}

    std::optional<ServedAsset> find(std::string_view requestPath) const;
    std::size_t size() const { return assets_.size(); }

  private:
    std::span<const EmbeddedAsset> assets_;
};

// Canonical key for a request path, or nothing when the path is malformed or tries to
// leave the table (dot segments, backslashes, NUL, bad escapes).
std::optional<std::string> assetKeyForRequest(std::string_view requestPath);

std::string_view mimeTypeForPath(std::string_view path);

// The table the build embedded from ui/dist.
std::span<const EmbeddedAsset> embeddedAssets();

} // namespace noctavo
