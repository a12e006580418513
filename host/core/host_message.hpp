#pragma once

#include "core/result.hpp"

#include <string>
#include <string_view>

namespace noctavo {

// One text the page posts through the window's reply channel: JSON.stringify({cmd, args}),
// with `holdIfLarge: true` on requests made before the start page is painted, or
// {releaseHeld: true} once it is.
struct HostMessage {
    std::string command;  // empty in a release
    std::string argsJson; // empty when the message has no arguments
    bool holdIfLarge = false;
    bool releasesHeld = false;
};

Result<HostMessage> parseHostMessage(std::string_view text);

} // namespace noctavo
