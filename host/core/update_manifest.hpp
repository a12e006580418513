#pragma once

#include "result.hpp"

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace noctavo {

using VersionTriple = std::array<std::uint64_t, 3>;

// Major, minor and patch of a version text ("v1.2.3", " 1.2.3.4 "); nullopt when unreadable.
std::optional<VersionTriple> readVersion(std::string_view text);

// True only when both texts are readable and `offered` is greater.
bool isNewerVersion(std::string_view offered, std::string_view current);

struct UpdateManifest {
    std::string version;
    std::string notes;
    std::string pubDate;
    std::string url;
    std::string signature;
};

// Reads the members the updater knows; a missing required member or one of the wrong type
// is an error naming it. Other members are ignored.
Result<UpdateManifest> readManifest(const nlohmann::json& object);

// Exactly the five members, in their fixed order.
std::string writeManifest(const UpdateManifest& manifest);

} // namespace noctavo
