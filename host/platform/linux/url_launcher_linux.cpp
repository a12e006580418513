#include "platform/linux/gobject_ptr.hpp"
#include "platform/url_launcher.hpp"
#include "platform/web_engine_tuning.hpp"

#include <gio/gio.h>
#include <memory>

namespace noctavo::platform {

Result<void> launchUrl(const std::string& url) {
    // GIO starts the desktop's handler for the scheme directly with the address as one
    // argument; no shell sees it.
    const auto context = glib::adopt(g_app_launch_context_new());
    for (const char* name : webEngineVariables()) {
        g_app_launch_context_unsetenv(context.get(), name);
    }
    GError* raw = nullptr;
    if (!g_app_info_launch_default_for_uri(url.c_str(), context.get(), &raw)) {
        const glib::GErrorPtr error(raw);
        return fail("cannot open " + url + ": " + (error ? error->message : "unknown error"));
    }
    return {};
}

} // namespace noctavo::platform
