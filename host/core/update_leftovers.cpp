#include "update_leftovers.hpp"

#include <system_error>

namespace noctavo {

void removeUpdateLeftovers(const std::filesystem::path& executable) {
    for (const char* suffix : {".old", ".new"}) {
        std::filesystem::path leftover = executable;
        leftover += suffix;
        std::error_code ignored;
        // Only a plain file is ours to delete; anything else by that name is left alone.
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(leftover, ignored))) {
            std::filesystem::remove(leftover, ignored);
        }
    }
}

} // namespace noctavo
