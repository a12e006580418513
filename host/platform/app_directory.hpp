#pragma once

#include "core/result.hpp"

#include <filesystem>

namespace noctavo::platform {

// The per-user folder that holds noctavo.db and backups/ (not created here).
Result<std::filesystem::path> applicationDirectory();

} // namespace noctavo::platform
