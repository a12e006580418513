/*
 * Declares the lookup of the running program's own file.
 */
#pragma once

#include "core/result.hpp"

#include <filesystem>

namespace noctavo::platform {

Result<std::filesystem::path> executablePath();

} // namespace noctavo::platform
