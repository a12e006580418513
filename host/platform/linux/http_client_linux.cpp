#include "platform/http_client.hpp"
#include "platform/linux/gobject_ptr.hpp"

#include <array>
#include <chrono>
#include <condition_variable>
#include <libsoup/soup.h>
#include <memory>
#include <mutex>
#include <thread>

// The web view already carries libsoup, its TLS through GIO and the system's proxy settings;
// a second HTTP stack of our own loaded and relocated several megabytes of TLS and protocol
// libraries at every start for a request made a few times a day.

namespace noctavo::platform {
namespace {

struct UriUnref {
    void operator()(GUri* uri) const { g_uri_unref(uri); }
};
using UriPtr = std::unique_ptr<GUri, UriUnref>;

constexpr int kMaxRedirects = 10;
constexpr auto kRequestUriFlags = static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS);
constexpr std::size_t kReadChunk = 64 * 1024;

std::string uriText(GUri* uri) {
    const glib::GCharPtr text(g_uri_to_string(uri));
    return text ? std::string(text.get()) : std::string();
}

bool isLoopbackHost(const char* host) {
    return g_strcmp0(host, "127.0.0.1") == 0 || g_strcmp0(host, "::1") == 0 ||
           g_ascii_strcasecmp(host, "localhost") == 0;
}

// Plain http to this machine only for an address that is not reached from an https one.
Result<void> checkUri(GUri* uri, std::string_view text, bool httpsOnly) {
    const char* host = g_uri_get_host(uri);
    if (host == nullptr || *host == '\0') {
        return fail("некорректный адрес обновления: " + std::string(text));
    }
    // GUri gives the scheme in lower case whatever the address had.
    const std::string_view scheme = g_uri_get_scheme(uri);
    if (scheme == "https" || (!httpsOnly && scheme == "http" && isLoopbackHost(host))) {
        return {};
    }
    return fail("адрес обновления должен начинаться с https: " + std::string(text));
}

// The address as the request will read it: the same parser, with the flags the request is
// built with (escapes in the path and query kept as sent), decides what is checked and what
// is fetched. A redirect from https must stay on https, as the first address had to.
Result<UriPtr> parseUpdateAddress(std::string_view url, GUri* base) {
    const std::string text(url);
    GError* raw = nullptr;
    UriPtr uri(text.find_first_of(std::string_view("\0\r\n\t ", 5)) != std::string::npos ? nullptr
               : base != nullptr ? g_uri_parse_relative(base, text.c_str(), kRequestUriFlags, &raw)
                                 : g_uri_parse(text.c_str(), kRequestUriFlags, &raw));
    glib::GErrorPtr error(raw);
    if (!uri) {
        return fail("некорректный адрес обновления: " + text);
    }
    const std::string shown = base != nullptr ? uriText(uri.get()) : text;
    const bool fromHttps = base != nullptr && std::string_view(g_uri_get_scheme(base)) == "https";
    if (auto allowed = checkUri(uri.get(), shown, fromHttps); !allowed) {
        return allowed.error();
    }
    return uri;
}

// The session's timeout bounds every wait for data, the connection's included; a
// connection gets the shorter limit of its own from here, ended once the request is on its
// way (over a new connection or one kept from an earlier hop) or the answer has arrived.
// No limit of zero seconds or less.
class ConnectDeadline {
  public:
    ConnectDeadline(GCancellable* cancellable, long seconds)
        : watcher_([this, cancellable, seconds] {
              {
                  std::unique_lock lock(mutex_);
                  const auto isMet = [this] { return met_; };
                  if (seconds <= 0) {
                      changed_.wait(lock, isMet);
                      return;
                  }
                  if (changed_.wait_for(lock, std::chrono::seconds(seconds), isMet)) {
                      return;
                  }
                  expired_ = true;
              }
              // Outside the lock: the cancellable's handlers run inside this call.
              g_cancellable_cancel(cancellable);
          }) {}
    ConnectDeadline(const ConnectDeadline&) = delete;
    ConnectDeadline& operator=(const ConnectDeadline&) = delete;
    ~ConnectDeadline() {
        met();
        watcher_.join();
    }

    void met() {
        {
            std::lock_guard lock(mutex_);
            met_ = true;
        }
        changed_.notify_one();
    }

    bool expired() {
        std::lock_guard lock(mutex_);
        return expired_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool met_ = false;
    bool expired_ = false;
    std::thread watcher_;
};

void onWroteHeaders(SoupMessage*, gpointer deadline) {
    static_cast<ConnectDeadline*>(deadline)->met();
}

// A session works in the thread-default main context it is made in. The commands run on the
// host's workers while the window's loop owns the global context, so each call brings its own.
class CallContext {
  public:
    CallContext() : context_(g_main_context_new()) { g_main_context_push_thread_default(context_); }
    CallContext(const CallContext&) = delete;
    CallContext& operator=(const CallContext&) = delete;
    ~CallContext() {
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }

  private:
    GMainContext* context_;
};

bool isRedirect(guint status) {
    return status == SOUP_STATUS_MOVED_PERMANENTLY || status == SOUP_STATUS_FOUND ||
           status == SOUP_STATUS_SEE_OTHER || status == SOUP_STATUS_TEMPORARY_REDIRECT ||
           status == SOUP_STATUS_PERMANENT_REDIRECT;
}

Result<void> readBody(GInputStream* stream, GCancellable* cancellable, const HttpLimits& limits,
                      std::string& out, HttpFailure& kind) {
    const std::size_t cap = out.size() + limits.capBytes;
    std::array<char, kReadChunk> chunk{};
    while (true) {
        GError* raw = nullptr;
        const gssize read =
            g_input_stream_read(stream, chunk.data(), chunk.size(), cancellable, &raw);
        glib::GErrorPtr error(raw);
        if (read < 0) {
            kind = HttpFailure::Body;
            if (g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) {
                return fail("нет данных от сервера дольше " + std::to_string(limits.idleSeconds) +
                            " с");
            }
            return fail(error ? error->message : "чтение ответа не удалось");
        }
        if (read == 0) {
            return {};
        }
        const auto length = static_cast<std::size_t>(read);
        const std::size_t room = cap - std::min(cap, out.size());
        if (length > room) {
            out.append(chunk.data(), room);
            return {}; // stops the transfer
        }
        out.append(chunk.data(), length);
    }
}

} // namespace

Result<void> httpGet(std::string_view url, const HttpLimits& limits, std::string& out,
                     HttpFailure& kind) {
    kind = HttpFailure::Request;
    auto address = parseUpdateAddress(url, nullptr);
    if (!address) {
        return address.error();
    }
    UriPtr uri = std::move(address.value());
    const CallContext context;
    glib::GObjectPtr<SoupSession> session(
        soup_session_new_with_options("timeout", static_cast<guint>(limits.idleSeconds),
                                      "user-agent", "Noctavo-Updater", nullptr));
    // The bytes as the server stores them: a signed file must not be unpacked on the way.
    soup_session_remove_feature_by_type(session.get(), SOUP_TYPE_CONTENT_DECODER);
    for (int hop = 0; hop <= kMaxRedirects; ++hop) {
        glib::GObjectPtr<SoupMessage> message(
            soup_message_new_from_uri(SOUP_METHOD_GET, uri.get()));
        // Followed here rather than by the session, so that every hop passes the address check.
        soup_message_add_flags(message.get(), SOUP_MESSAGE_NO_REDIRECT);
        glib::GObjectPtr<GCancellable> cancellable(g_cancellable_new());
        GError* raw = nullptr;
        glib::GObjectPtr<GInputStream> stream;
        {
            ConnectDeadline deadline(cancellable.get(), limits.connectSeconds);
            const gulong watch = g_signal_connect(message.get(), "wrote-headers",
                                                  G_CALLBACK(onWroteHeaders), &deadline);
            stream.reset(soup_session_send(session.get(), message.get(), cancellable.get(), &raw));
            g_signal_handler_disconnect(message.get(), watch);
            deadline.met();
            if (deadline.expired()) {
                glib::GErrorPtr dropped(raw);
                return fail("нет соединения с сервером за " +
                            std::to_string(limits.connectSeconds) + " с");
            }
        }
        glib::GErrorPtr error(raw);
        if (!stream) {
            return fail(error ? error->message : "запрос не удался");
        }
        const guint status = soup_message_get_status(message.get());
        if (isRedirect(status)) {
            const char* location = soup_message_headers_get_one(
                soup_message_get_response_headers(message.get()), "Location");
            if (location == nullptr) {
                return fail("перенаправление без адреса");
            }
            auto next = parseUpdateAddress(location, uri.get());
            if (!next) {
                return next.error();
            }
            uri = std::move(next.value());
            continue;
        }
        if (status < 200 || status >= 300) {
            const char* reason = soup_message_get_reason_phrase(message.get());
            return fail("HTTP " + std::to_string(status) +
                        (reason != nullptr && *reason != '\0' ? " " + std::string(reason) : ""));
        }
        return readBody(stream.get(), cancellable.get(), limits, out, kind);
    }
    return fail("больше " + std::to_string(kMaxRedirects) + " перенаправлений");
}

} // namespace noctavo::platform
