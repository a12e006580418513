#pragma once

#include "core/result.hpp"

#include <string>

namespace noctavo::platform {

// Hands an already checked address to the desktop's default handler, without a shell.
Result<void> launchUrl(const std::string& url);

} // namespace noctavo::platform
