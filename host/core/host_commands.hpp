#pragma once

#include "command_router.hpp"
#include "result.hpp"

#include <functional>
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

// Fills `router` with every command the interface may call.
Result<void> registerHostCommands(CommandRouter& router, HostServices services);

} // namespace noctavo
