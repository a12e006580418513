#include "main_window.hpp"

#include "core/navigation_policy.hpp"
#include "core/version.hpp"

#include <memory>
#include <string>

namespace noctavo::app {
namespace {

constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 800;
constexpr int kMinimumWidth = 900;
constexpr int kMinimumHeight = 600;
// SQL runs here; SQLite serialises writers, so more threads would only queue.
constexpr unsigned kCommandWorkers = 4;

glib::GObjectPtr<WebKitWebContext> makeContext(const WindowOptions& options) {
    if (!options.webDataDirectory) {
        return glib::retain(webkit_web_context_get_default());
    }
    const auto data = options.webDataDirectory->string();
    const std::string cache =
        std::string(g_get_user_cache_dir()) + "/" + std::string(kAppIdentifier);
    auto manager = glib::adopt(webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
    auto context = glib::adopt(webkit_web_context_new_with_website_data_manager(manager.get()));
    // One local document: there is nothing worth caching in memory between pages.
    webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    return context;
}

glib::GObjectPtr<WebKitSettings> makeSettings(const WindowOptions& options) {
    auto settings = glib::adopt(webkit_settings_new());
    webkit_settings_set_enable_developer_extras(settings.get(), options.inspector);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings.get(),
                                                                options.consoleToStdout);
    webkit_settings_set_javascript_can_open_windows_automatically(settings.get(), FALSE);
    // The vault clears a copied secret from a timer, long after the click that copied it.
    webkit_settings_set_javascript_can_access_clipboard(settings.get(), TRUE);
    webkit_settings_set_allow_file_access_from_file_urls(settings.get(), FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings.get(), FALSE);
    webkit_settings_set_allow_top_navigation_to_data_urls(settings.get(), FALSE);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings.get(), FALSE);
    return settings;
}

// The start page's document goes to the view with its address rather than being fetched back
// through the scheme handler, whose round trip came before anything else the page could do:
// the first frame came 2-3 ms sooner. The page's files, and any reload, still come from there.
void loadStartPage(WebKitWebView* view, const AssetTable& assets) {
    const std::string start(kAppStartUri);
    auto page = assets.find(kAppStartPath);
    if (!page) {
        // The handler answers the same request with its "not found".
        webkit_web_view_load_uri(view, start.c_str());
        return;
    }
    auto body = std::unique_ptr<GBytes, decltype(&g_bytes_unref)>(
        g_bytes_new(page->body.data(), page->body.size()), &g_bytes_unref);
    webkit_web_view_load_bytes(view, body.get(), "text/html", "UTF-8", start.c_str());
}

} // namespace

MainWindow::MainWindow(const CommandRouter& router, AssetTable assets, UrlOpener opener,
                       const WindowOptions& options)
    : scheme_(assets), channel_(router, kCommandWorkers, options.releaseCaches),
      guard_(std::move(opener)), context_(makeContext(options)) {
    scheme_.install(context_.get());

    auto contentManager = glib::adopt(webkit_user_content_manager_new());
    channel_.install(contentManager.get());
    if (!options.userStyleSheet.empty()) {
        auto sheet =
            std::unique_ptr<WebKitUserStyleSheet, decltype(&webkit_user_style_sheet_unref)>(
                webkit_user_style_sheet_new(options.userStyleSheet.c_str(),
                                            WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                            WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr),
                &webkit_user_style_sheet_unref);
        webkit_user_content_manager_add_style_sheet(contentManager.get(), sheet.get());
    }
    auto settings = makeSettings(options);

    // Whether WebKit lets a session drive the view is fixed when the view is built.
    auto* view = WEBKIT_WEB_VIEW(g_object_new(
        WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(), "user-content-manager",
        contentManager.get(), "settings", settings.get(), "is-controlled-by-automation",
        static_cast<gboolean>(options.automation), nullptr));
    guard_.attach(view);

    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_set_name(window_, "main");
    gtk_window_set_role(GTK_WINDOW(window_), "main");
    const std::string title(kProductName);
    gtk_window_set_title(GTK_WINDOW(window_), title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window_), kDefaultWidth, kDefaultHeight);
    GdkGeometry minimum{};
    minimum.min_width = kMinimumWidth;
    minimum.min_height = kMinimumHeight;
    gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &minimum, GDK_HINT_MIN_SIZE);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view));
    g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                         static_cast<MainWindow*>(self)->window_ = nullptr;
                         gtk_main_quit();
                     }),
                     this);

    if (options.automation) {
        automation_.install(context_.get(), view);
        // A session ends by closing its window, which ends the app as the user closing it would.
        g_signal_connect(view, "close", G_CALLBACK(+[](WebKitWebView*, gpointer self) {
                             auto* window = static_cast<MainWindow*>(self)->window_;
                             if (window != nullptr) {
                                 gtk_widget_destroy(window);
                             }
                         }),
                         this);
    }

    loadStartPage(view, assets);
    gtk_widget_grab_focus(GTK_WIDGET(view));
}

MainWindow::~MainWindow() {
    if (window_ != nullptr) {
        // Torn down from code, not by the user: the main loop is no longer running to quit.
        g_signal_handlers_disconnect_by_data(window_, this);
        gtk_widget_destroy(window_);
    }
}

void MainWindow::show() {
    gtk_widget_show_all(window_);
}

} // namespace noctavo::app
