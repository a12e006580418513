#pragma once

#include <span>

namespace noctavo::platform {

// Settings of the web view's script engine suited to this app's start, applied before the
// web view's processes are started, which read them then. A setting the user made is kept.
// Must run before any thread starts: it changes the environment.
void tuneWebEngine();

// The variables tuneWebEngine set, for the web view alone: programs started for the user
// (a link's handler) are started without them.
std::span<const char* const> webEngineVariables();

} // namespace noctavo::platform
