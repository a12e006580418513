#include "platform/url_launcher.hpp"

#include <gio/gio.h>
#include <memory>

namespace noctavo::platform {

Result<void> launchUrl(const std::string& url) {
    // GIO starts the desktop's handler for the scheme directly with the address as one
    // argument; no shell sees it.
    GError* raw = nullptr;
    if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &raw)) {
        std::unique_ptr<GError, decltype(&g_error_free)> error(raw, g_error_free);
        return fail("cannot open " + url + ": " + (error ? error->message : "unknown error"));
    }
    return {};
}

} // namespace noctavo::platform
