#include "scheme_handler.hpp"

#include "core/navigation_policy.hpp"
#include "platform/linux/gobject_ptr.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace noctavo::app {
namespace {

// The body lives in a std::string that GBytes owns, so large bundles are not copied again.
GBytes* bytesOwning(std::string body) {
    auto owned = std::make_unique<std::string>(std::move(body));
    const auto* data = owned->data();
    const auto size = owned->size();
    return g_bytes_new_with_free_func(
        data, size,
        [](gpointer text) {
            std::unique_ptr<std::string> release(static_cast<std::string*>(text));
        },
        owned.release());
}

SoupMessageHeaders* responseHeaders(const std::string& contentType) {
    auto* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", contentType.c_str());
    // The MIME type comes from our table; the page must not be able to make WebKit guess
    // another one (a JSON file run as a script, say).
    soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
    return headers;
}

void finish(WebKitURISchemeRequest* request, guint status, std::string_view statusText,
            std::string_view mimeType, std::string body) {
    const auto length = static_cast<gint64>(body.size());
    auto bytes = std::unique_ptr<GBytes, decltype(&g_bytes_unref)>(bytesOwning(std::move(body)),
                                                                   &g_bytes_unref);
    auto stream = glib::adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
    auto response = glib::adopt(webkit_uri_scheme_response_new(stream.get(), length));
    const std::string statusLine(statusText);
    webkit_uri_scheme_response_set_status(response.get(), status, statusLine.c_str());
    // WebKit takes this as the bare MIME type and compares it whole: "text/css;
    // charset=utf-8" would fail the strict style-sheet check. The parameters still travel in
    // the header.
    const std::string essence(mimeType.substr(0, mimeType.find(';')));
    webkit_uri_scheme_response_set_content_type(response.get(), essence.c_str());
    webkit_uri_scheme_response_set_http_headers(response.get(),
                                                responseHeaders(std::string(mimeType)));
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

} // namespace

void SchemeHandler::install(WebKitWebContext* context) {
    const std::string scheme(kAppScheme);
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), &SchemeHandler::onRequest, this,
                                           nullptr);
    webkit_security_manager_register_uri_scheme_as_secure(
        webkit_web_context_get_security_manager(context), scheme.c_str());
}

// Called on the GTK main thread.
void SchemeHandler::onRequest(WebKitURISchemeRequest* request, gpointer self) {
    static_cast<const SchemeHandler*>(self)->respond(request);
}

void SchemeHandler::respond(WebKitURISchemeRequest* request) const {
    // Another host under our scheme would be another origin sharing the reply channel.
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    const char* path = webkit_uri_scheme_request_get_path(request);
    if (uri == nullptr || path == nullptr || !isAppUri(uri)) {
        finish(request, 404, "Not Found", "text/plain", "not found");
        return;
    }
    // Still percent-encoded: the table decodes and refuses anything that leaves it.
    auto asset = assets_.find(path);
    if (!asset) {
        finish(request, 404, "Not Found", "text/plain", "not found");
        return;
    }
    finish(request, 200, "OK", asset->mimeType, std::move(asset->body));
}

} // namespace noctavo::app
