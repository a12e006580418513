#pragma once

#include "automation.hpp"
#include "core/assets.hpp"
#include "core/command_router.hpp"
#include "navigation_guard.hpp"
#include "platform/linux/gobject_ptr.hpp"
#include "reply_channel.hpp"
#include "scheme_handler.hpp"

#include <filesystem>
#include <functional>
#include <gtk/gtk.h>
#include <optional>
#include <string>
#include <webkit2/webkit2.h>

namespace noctavo::app {

struct WindowOptions {
    // Where the web view keeps local storage; nothing means WebKit's own default place.
    std::optional<std::filesystem::path> webDataDirectory;
    bool inspector = false;
    bool consoleToStdout = false;
    // Lend the view to a WebDriver session (started with --automation, by WebKitWebDriver).
    bool automation = false;
    // Run on a worker once large replies have gone quiet, before the heap's free pages go back.
    std::function<void()> releaseCaches;
    // A user style sheet for every page the view shows; none when empty.
    std::string userStyleSheet;
};

// The one window: a GtkWindow holding the web view that shows noctavo://app/index.html.
// Created, used and destroyed on the GTK main thread. Closing it quits the GTK main loop.
class MainWindow {
  public:
    MainWindow(const CommandRouter& router, AssetTable assets, UrlOpener opener,
               const WindowOptions& options);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    void show();

  private:
    // The callbacks registered below point at these, so they are declared before the
    // WebKit objects and outlive them.
    SchemeHandler scheme_;
    ReplyChannel channel_;
    NavigationGuard guard_;
    AutomationBridge automation_;

    glib::GObjectPtr<WebKitWebContext> context_;
    // Owned by GTK's list of toplevels; cleared when the window is destroyed.
    GtkWidget* window_ = nullptr;
};

} // namespace noctavo::app
