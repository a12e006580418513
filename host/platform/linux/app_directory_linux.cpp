/*
 * Picks the per-user configuration folder: XDG_CONFIG_HOME if absolute, else .config under HOME,
 * with the user database standing in for an unusable HOME. The application identifier is appended
 * to the result.
 */
#include "core/version.hpp"
#include "platform/app_directory.hpp"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace noctavo::platform {

Result<std::filesystem::path> applicationDirectory() {
    std::filesystem::path base;
    // A relative XDG_CONFIG_HOME is invalid by the base-directory rules and is ignored.
    if (const char* config = std::getenv("XDG_CONFIG_HOME");
        config != nullptr && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') {
            const passwd* entry = getpwuid(getuid());
            home = entry != nullptr ? entry->pw_dir : nullptr;
        }
        // The user database may have no entry or a relative path, so its answer has to pass the
        // same test.
        if (home == nullptr || home[0] != '/') {
            return fail("cannot determine the application directory: no home folder");
        }
        base = std::filesystem::path(home) / ".config";
    }
    return base / std::string(kAppIdentifier);
}

} // namespace noctavo::platform
