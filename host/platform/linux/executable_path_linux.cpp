/*
 * Linux keeps /proc/self/exe as a link to the running program's file, so neither argv nor PATH is
 * needed.
 */
#include "platform/executable_path.hpp"

#include <system_error>

namespace noctavo::platform {

Result<std::filesystem::path> executablePath() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return fail("cannot find the running executable: " + ec.message());
    }
    return path;
}

} // namespace noctavo::platform
