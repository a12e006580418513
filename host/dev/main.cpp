/*
 * Starts the dev server from the command line: it settles the directory and the token, builds the
 * SQL bridge, the router and the asset table, binds the port, prints the login address and then
 * serves. Standard output carries only that address or the requested help, so a calling program
 * can read it without filtering; errors and status go to standard error. A step that fails prints
 * its message and ends main with a non-zero code.
 */
#include "core/assets.hpp"
#include "core/command_router.hpp"
#include "core/host_commands.hpp"
#include "core/sql_bridge.hpp"
#include "core/url_policy.hpp"
#include "dev/dev_arguments.hpp"
#include "dev/dev_server.hpp"
#include "platform/allocator_tuning.hpp"
#include "platform/app_directory.hpp"
#include "platform/self_update.hpp"
#include "platform/url_launcher.hpp"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

constexpr int kExitFailure = 1;
// Lets a calling script tell a bad command line from a failure later on.
constexpr int kExitUsage = 2;

int failWith(std::string_view message) {
    std::cerr << "noctavo-dev: " << message << '\n';
    return kExitFailure;
}

} // namespace

// Ending the process by a signal is the intended way to stop it: SQLite's journal keeps
// the databases whole, and no answer is owed to anyone once the process is gone.
int main(int argc, char** argv) {
    using namespace noctavo;
    platform::tuneAllocatorForLargeReplies();

    // With argc 0 both ends of the range are argv and the list is empty; otherwise the program
    // name is skipped. The views point into argv, which lasts for the whole run.
    const std::vector<std::string_view> args(argv + std::min(argc, 1), argv + argc);
    auto parsed = dev::parseDevArguments(args);
    if (!parsed) {
        std::cerr << "noctavo-dev: " << parsed.error().message << '\n' << dev::kDevUsage;
        return kExitUsage;
    }
    // Help is answered before any directory is created or port taken.
    if (parsed.value().help) {
        std::cout << dev::kDevUsage;
        return 0;
    }

    std::filesystem::path appDirectory;
    if (parsed.value().appDirectory) {
        appDirectory = *parsed.value().appDirectory;
    } else {
        auto fromPlatform = platform::applicationDirectory();
        if (!fromPlatform) {
            return failWith(fromPlatform.error().message);
        }
        appDirectory = fromPlatform.value();
    }
    std::error_code error;
    // A directory that already exists is not an error here.
    std::filesystem::create_directories(appDirectory, error);
    if (error) {
        return failWith("cannot create " + appDirectory.string() + ": " + error.message());
    }

    std::string token;
    if (parsed.value().token) {
        token = *parsed.value().token;
    } else {
        auto generated = dev::randomToken();
        if (!generated) {
            return failWith(generated.error().message);
        }
        token = generated.value();
    }

    SqlBridge sql(appDirectory);
    // The server keeps references to the router and the assets. Locals are destroyed in reverse
    // order, so declaring both before the server makes them outlive it.
    CommandRouter router;
    auto openUrl = [](const std::string& url) -> Result<void> {
        auto checked = checkOpenableUrl(url);
        if (!checked) {
            return checked.error();
        }
        // The launcher gets the value that came out of the check, not the text that went in.
        return platform::launchUrl(checked.value());
    };
    if (auto registered =
            registerHostCommands(router, HostServices{sql, openUrl},
                                 UpdateServices{appDirectory, platform::updaterSettings()});
        !registered) {
        return failWith(registered.error().message);
    }
    const AssetTable assets(embeddedAssets());

    auto server = dev::DevServer::bind(router, assets,
                                       {.port = parsed.value().port, .token = std::move(token)});
    if (!server) {
        return failWith(server.error().message);
    }
    // Whoever started us reads this first line to learn the port and the token.
    std::cout << server.value()->loginUrl() << std::endl;
    std::cerr << "noctavo-dev: serving " << assets.size() << " files, databases in "
              << appDirectory.string() << '\n';

    if (auto served = server.value()->run(); !served) {
        return failWith(served.error().message);
    }
    return 0;
}
