#include "core/assets.hpp"
#include "core/automation_policy.hpp"
#include "core/command_router.hpp"
#include "core/host_commands.hpp"
#include "core/interface_fonts.hpp"
#include "core/sql_bridge.hpp"
#include "core/update_leftovers.hpp"
#include "core/url_policy.hpp"
#include "main_window.hpp"
#include "platform/allocator_tuning.hpp"
#include "platform/app_directory.hpp"
#include "platform/executable_path.hpp"
#include "platform/font_matching.hpp"
#include "platform/self_update.hpp"
#include "platform/url_launcher.hpp"
#include "platform/web_engine_tuning.hpp"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace {

// As many as the window's command workers, which run the start's first queries side by side.
constexpr std::size_t kStartConnections = 4;

bool environmentFlag(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && std::string_view(value) == "1";
}

#ifdef NOCTAVO_NO_AUTOMATION
constexpr bool kAutomationBuilt = false;
#else
constexpr bool kAutomationBuilt = true;
#endif

bool hasArgument(int argc, char** argv, std::string_view wanted) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == wanted) {
            return true;
        }
    }
    return false;
}

// Only WebKitWebDriver passes --automation. Refused outright by a release build, and anywhere
// the driver's channel would not be on this machine.
noctavo::Result<void> checkAutomation() {
    if (!kAutomationBuilt) {
        return noctavo::fail("this build does not take --automation");
    }
    const char* server = std::getenv("WEBKIT_INSPECTOR_SERVER");
    return noctavo::checkAutomationServerAddress(
        server != nullptr ? std::optional<std::string_view>(server) : std::nullopt);
}

noctavo::Result<void> openUrl(const std::string& url) {
    auto checked = noctavo::checkOpenableUrl(url);
    if (!checked) {
        return checked.error();
    }
    return noctavo::platform::launchUrl(checked.value());
}

} // namespace

int main(int argc, char** argv) {
    // Ahead of the font lookup's thread, as it sets the environment.
    noctavo::platform::tuneWebEngine();
    noctavo::platform::tuneAllocatorForLargeReplies();
    // Asked while GTK starts, which takes far longer: reading the font configuration is the
    // costly part, and the answer is needed only once the window is built.
    auto interfaceFonts = std::async(std::launch::async, [] {
        return noctavo::interfaceFontStyleSheet(noctavo::familiesPresent(
            noctavo::kInterfaceFontFamilies, &noctavo::platform::matchedFontFamily));
    });
    gtk_init(&argc, &argv);
    g_set_application_name("Noctavo");

    const bool automation = hasArgument(argc, argv, "--automation");
    if (automation) {
        if (auto allowed = checkAutomation(); !allowed) {
            std::cerr << "noctavo: " << allowed.error().message << '\n';
            return EXIT_FAILURE;
        }
    }

    // Without an application directory the window still opens; loading the database then
    // fails with an error and the interface shows it.
    std::filesystem::path appDirectory;
    if (auto found = noctavo::platform::applicationDirectory()) {
        appDirectory = found.value();
    } else {
        std::cerr << "noctavo: no application directory: " << found.error().message << '\n';
    }

    noctavo::SqlBridge sql(appDirectory);
    // The page asks for its database 120 ms and more from here, and then waits on each of the
    // first statements, the first on a new connection reading the whole schema. Opened meanwhile,
    // the database is ready when asked; a failure is left for the page's load to report.
    std::jthread preopening(
        [&sql] { static_cast<void>(sql.preopen(noctavo::kAppDatabase, kStartConnections)); });
    noctavo::CommandRouter router;
    if (auto registered = noctavo::registerHostCommands(
            router, {sql, &openUrl}, {appDirectory, noctavo::platform::updaterSettings()});
        !registered) {
        std::cerr << "noctavo: " << registered.error().message << '\n';
        return EXIT_FAILURE;
    }

    noctavo::app::WindowOptions options;
    if (!appDirectory.empty()) {
        options.webDataDirectory = appDirectory / "webview";
    }
    options.inspector = environmentFlag("NOCTAVO_INSPECTOR");
    options.consoleToStdout = environmentFlag("NOCTAVO_CONSOLE");
    options.automation = automation;
    options.releaseCaches = [&sql] { sql.releaseCaches(); };
    options.userStyleSheet = interfaceFonts.get();

    noctavo::app::MainWindow window(router, noctavo::AssetTable(noctavo::embeddedAssets()),
                                    &openUrl, options);
    window.show();
    // Only once this start has come this far: an updated program that fails earlier leaves
    // the previous one in "<exe>.old" for the updater to put back.
    if (auto executable = noctavo::platform::executablePath()) {
        noctavo::removeUpdateLeftovers(executable.value());
    }
    // A session ending or a test harness stopping us takes the same way out as closing the
    // window, so queued commands still finish before the process ends.
    for (const int signal : {SIGTERM, SIGINT}) {
        g_unix_signal_add(
            signal,
            +[](gpointer) -> gboolean {
                gtk_main_quit();
                return G_SOURCE_REMOVE;
            },
            nullptr);
    }
    gtk_main();
    return EXIT_SUCCESS;
}
