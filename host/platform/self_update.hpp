#pragma once

#include "core/executable_swap.hpp"
#include "core/updater.hpp"

#include <memory>

namespace noctavo::platform {

// The real file operations and process start of the executable swap.
std::shared_ptr<SwapFileSystem> updateFiles();

// This build's updater: the key and manifest address set when it was configured, the
// address replaced for this run by NOCTAVO_UPDATE_URL when that is set.
std::shared_ptr<const UpdaterSettings> updaterSettings();

} // namespace noctavo::platform
