#pragma once

#include "executable_swap.hpp"
#include "result.hpp"
#include "update_http.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace noctavo {

// Everything the two update commands depend on, so tests can point them at a loopback
// server, a generated key and a temporary executable.
struct UpdaterSettings {
    // Base64 of the Ed25519 key the releases are signed with.
    std::string publicKey;
    // Used when the page names no manifest address of its own.
    std::string manifestUrl;
    std::string currentVersion;
    HttpLimits limits;
    HttpGet httpGet;
    std::function<Result<std::filesystem::path>()> executablePath;
    std::shared_ptr<SwapFileSystem> files;
    // Ends this process once the new one runs; tests record the call instead.
    std::function<void()> exitProcess;
};

// "update_check": the manifest (five members) when newer, else "null".
Result<std::string> checkForUpdate(const UpdaterSettings& settings, const nlohmann::json& args);

// "update_install": downloads, verifies and swaps in the offered executable, starts it and
// calls exitProcess. Returns only on failure (or in tests, after exitProcess returned).
Result<std::string> installUpdate(const UpdaterSettings& settings, const nlohmann::json& args);

} // namespace noctavo
