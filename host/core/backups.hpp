#pragma once

#include "result.hpp"

#include <filesystem>
#include <string_view>

namespace noctavo {

inline constexpr std::size_t kBackupsKeptBeforeNew = 4;

// True for a plain file name ending in ".db" that stays inside its folder on every system
// the program runs on: no separators, no drive or stream colon, no ".." or hidden names,
// no characters or device names that Windows refuses.
bool isValidBackupName(std::string_view name);

// "backup_path": checks `name`, creates "<appDirectory>/backups", prunes its ".db" files to
// the four newest by name and returns the path for the new file.
Result<std::filesystem::path> prepareBackupPath(const std::filesystem::path& appDirectory,
                                                std::string_view name);

} // namespace noctavo
