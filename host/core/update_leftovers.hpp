#pragma once

#include <filesystem>

namespace noctavo {

// Removes "<exe>.old" and "<exe>.new" left beside the executable by an earlier
// self-update. A file that cannot be removed (still held by an exiting process) is left
// for a later start; this never fails.
void removeUpdateLeftovers(const std::filesystem::path& executable);

} // namespace noctavo
