#pragma once

#include "command_router.hpp"
#include "result.hpp"
#include "updater.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace noctavo {

class SqlBridge;

// What the commands need from the platform, passed in so the table can be tested
// without a desktop.
struct HostServices {
    SqlBridge& sql;
    // Launches an address that the opener command has already checked against its policy.
    std::function<Result<void>(const std::string& url)> openUrl;
};

// What the backup and update commands need; tests that do not use them leave it empty.
struct UpdateServices {
    // Holds "backups/"; empty when the platform could not name it.
    std::filesystem::path appDirectory;
    // Absent: the update commands answer that updating is not available.
    std::shared_ptr<const UpdaterSettings> updater;
};

// Fills `router` with every command the interface may call.
Result<void> registerHostCommands(CommandRouter& router, HostServices services,
                                  UpdateServices update = {});

} // namespace noctavo
