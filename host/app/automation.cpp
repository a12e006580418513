/*
 * Hands the application's existing web view to a WebDriver session. `install` stores the view and
 * allows automation on the context; when a session starts, the context's signal resets the lent
 * flag, describes the product to the session and connects the handler that gives out the view.
 * Both signals carry the bridge as a raw pointer, so it has to stay alive at the same address
 * while they can fire.
 */
#include "automation.hpp"

#include "core/version.hpp"

#include <charconv>
#include <cstdint>
#include <memory>
#include <string>

namespace noctavo::app {
namespace {

struct ApplicationInfoUnref {
    void operator()(WebKitApplicationInfo* info) const { webkit_application_info_unref(info); }
};

// The driver matches a session's requested browser name and version against these.
void describeApplication(WebKitAutomationSession* session) {
    const std::unique_ptr<WebKitApplicationInfo, ApplicationInfoUnref> info(
        webkit_application_info_new());
    const std::string name(kProductName);
    webkit_application_info_set_name(info.get(), name.c_str());
    // Parts that are absent or not numeric stay zero, and parsing stops at the first character
    // that is not a dot: "1.4" gives 1, 4, 0 and "2.5.1-beta" gives 2, 5, 1.
    std::uint64_t parts[3] = {0, 0, 0};
    std::string_view rest = kAppVersion;
    for (auto& part : parts) {
        const auto [stop, error] = std::from_chars(rest.data(), rest.data() + rest.size(), part);
        if (error != std::errc()) {
            break;
        }
        rest.remove_prefix(static_cast<std::size_t>(stop - rest.data()));
        if (rest.empty() || rest.front() != '.') {
            break;
        }
        rest.remove_prefix(1);
    }
    webkit_application_info_set_version(info.get(), parts[0], parts[1], parts[2]);
    webkit_automation_session_set_application_info(session, info.get());
}

} // namespace

// GObject holds the address of `view_` and writes null there when the view goes. If the view
// outlives the bridge, that write would land in freed memory unless the registration is removed
// here.
AutomationBridge::~AutomationBridge() {
    if (view_ != nullptr) {
        g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
    }
}

void AutomationBridge::install(WebKitWebContext* context, WebKitWebView* view) {
    view_ = view;
    g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started",
                     G_CALLBACK(&AutomationBridge::onAutomationStarted), this);
}

void AutomationBridge::onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session,
                                           gpointer self) {
    // Reset for each session, so a later one can borrow the view again.
    static_cast<AutomationBridge*>(self)->lent_ = false;
    describeApplication(session);
    g_signal_connect(session, "create-web-view", G_CALLBACK(&AutomationBridge::onCreateWebView),
                     self);
}

// Asked once as the session begins and again for every window or tab the client opens. Only
// the first gets the view; WebKit answers the others with an error.
WebKitWebView* AutomationBridge::onCreateWebView(WebKitAutomationSession*, gpointer self) {
    auto* bridge = static_cast<AutomationBridge*>(self);
    if (bridge->lent_ || bridge->view_ == nullptr) {
        return nullptr;
    }
    bridge->lent_ = true;
    return bridge->view_;
}

} // namespace noctavo::app
