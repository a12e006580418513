#pragma once

#include "result.hpp"

#include <optional>
#include <string_view>

namespace noctavo {

// `--automation` lends the window to a WebDriver server. The server reaches the window through
// WebKit's inspector channel, at the address it puts in WEBKIT_INSPECTOR_SERVER; the window
// takes part only when that address is a loopback one, so automation never listens for
// another machine. `address` is the variable's value, nothing when it is unset.
Result<void> checkAutomationServerAddress(std::optional<std::string_view> address);

} // namespace noctavo
