#include "dev/dev_server.hpp"

#include "core/ascii_reply.hpp"
#include "core/percent_decoding.hpp"

#include <array>
#include <atomic>
#include <chrono>
#include <httplib.h>
#include <memory>
#include <optional>
#include <sodium.h>
#include <string>
#include <string_view>
#include <thread>

namespace noctavo::dev {
namespace {

constexpr std::string_view kCookieName = "noctavo_token";
constexpr std::string_view kTokenHeader = "X-Noctavo-Token";
// The trailing slash counts: a post to "/ipc" is answered 404, while "/ipc/" leaves an empty name
// and is answered 400.
constexpr std::string_view kIpcPrefix = "/ipc/";
// 256 * 2^20 = 268435456 bytes, the limit given to httplib for a request body.
constexpr std::size_t kPayloadMax = std::size_t{256} << 20;
constexpr std::size_t kKeepAliveMaxCount = 10000;
constexpr time_t kKeepAliveSeconds = 10;
constexpr auto kStartTimeout = std::chrono::seconds(10);

// Folds ASCII letters only, whatever the locale, so "LocalHost:8080" equals the stored
// "localhost:8080".
std::string lowercase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// httplib's req.path is already percent-decoded, which would let "%2e%2e" or "%2F" pass
// for structure; every decision here is made on the raw target instead.
std::string_view targetPath(std::string_view target) {
    // Without "?" or "#" the search gives npos and substr keeps the whole target; "/a?token=x"
    // gives "/a".
    return target.substr(0, target.find_first_of("?#"));
}

bool tokenMatches(std::string_view presented, std::string_view expected) {
    // sodium_memcmp reads the same number of bytes from both sides, so the sizes have to agree
    // first. Its running time does not tell where the bytes differ. An empty expected token
    // matches nothing.
    return presented.size() == expected.size() && !expected.empty() &&
           sodium_memcmp(presented.data(), expected.data(), expected.size()) == 0;
}

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Cookies carry no port, so a browser that also talks to another instance on this host
// may send several cookies of this name: any one of them may be the right one.
bool cookieCarriesToken(const httplib::Request& req, std::string_view token) {
    const std::size_t count = req.get_header_value_count("Cookie");
    for (std::size_t i = 0; i < count; ++i) {
        const std::string header = req.get_header_value("Cookie", i);
        // The views below point into header, which therefore has to outlive the inner loop.
        std::string_view rest = header;
        while (!rest.empty()) {
            const auto end = rest.find(';');
            const std::string_view pair = trim(rest.substr(0, end));
            // For "a=1; noctavo_token=x" the first round sees "a=1" and leaves " noctavo_token=x",
            // whose leading space trim() removes in the next. With no further ";" the rest becomes
            // empty and the loop ends.
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
            const auto equals = pair.find('=');
            if (equals != std::string_view::npos && pair.substr(0, equals) == kCookieName &&
                tokenMatches(pair.substr(equals + 1), token)) {
                return true;
            }
        }
    }
    return false;
}

bool requestCarriesToken(const httplib::Request& req, std::string_view token) {
    const std::string header(kTokenHeader);
    // A header sent more than once is passed over, and a wrong one is not final: in both cases a
    // cookie can still admit the request.
    if (req.get_header_value_count(header) == 1 &&
        tokenMatches(req.get_header_value(header), token)) {
        return true;
    }
    return cookieCarriesToken(req, token);
}

// Every body goes out through a provider of known length: Debian's prebuilt httplib
// compresses text and JSON bodies set with set_content (Brotli at level 11, seconds for a
// few megabytes), and it never compresses a provider with a known length.
void reply(httplib::Response& res, int status, std::string body, const std::string& mimeType) {
    res.status = status;
    if (body.empty()) {
        res.set_header("Content-Type", mimeType);
        return;
    }
    // The provider is called after the handler has returned, and it is stored as a copyable
    // std::function, so the body sits behind a shared pointer that lives as long as the callback.
    auto shared = std::make_shared<const std::string>(std::move(body));
    res.set_content_provider(
        shared->size(), mimeType,
        [shared](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            return sink.write(shared->data() + offset, length);
        });
}

void replyText(httplib::Response& res, int status, std::string text) {
    reply(res, status, std::move(text), "text/plain; charset=utf-8");
}

} // namespace

struct DevServer::State {
    const CommandRouter& router;
    const AssetTable& assets;
    DevServerOptions options;
    int port = 0;
    std::array<std::string, 2> ownHosts;
    std::array<std::string, 2> ownOrigins;
    httplib::Server server;
    // Set by the background thread once listening has ended, and polled by start(), hence atomic.
    std::atomic<bool> finished{false};
    std::jthread thread;

    State(const CommandRouter& r, const AssetTable& a, DevServerOptions o)
        : router(r), assets(a), options(std::move(o)) {}

    bool isOwnHost(const httplib::Request& req) const {
        // A missing Host and a repeated one are both refused. The port takes part in the
        // comparison, so on port 8080 "localhost:9090" fails.
        if (req.get_header_value_count("Host") != 1) {
            return false;
        }
        const std::string host = lowercase(req.get_header_value("Host"));
        return host == ownHosts[0] || host == ownHosts[1];
    }

    bool isAllowedOrigin(const httplib::Request& req) const {
        const std::size_t count = req.get_header_value_count("Origin");
        // Command-line clients and ordinary page loads usually send no Origin, so its absence
        // passes. The opaque origin "null" equals neither entry and is refused.
        if (count == 0) {
            return true;
        }
        if (count > 1) {
            return false;
        }
        const std::string origin = lowercase(req.get_header_value("Origin"));
        return origin == ownOrigins[0] || origin == ownOrigins[1];
    }

    // Runs before the body is read, so a refused request costs no upload.
    httplib::Server::HandlerResponse guard(const httplib::Request& req, httplib::Response& res) {
        // A page on another site that rebinds its own name to 127.0.0.1 still sends
        // that name as Host; refusing it keeps such pages away even from the files.
        if (!isOwnHost(req)) {
            replyText(res, 421, "this server answers only to its own address");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (!isAllowedOrigin(req)) {
            replyText(res, 403, "requests from other origins are refused");
            return httplib::Server::HandlerResponse::Handled;
        }
        // Only reading the files is open; anything else needs the token.
        const bool reads = req.method == "GET" || req.method == "HEAD";
        if (!reads && !requestCarriesToken(req, options.token)) {
            replyText(res, 401, "missing or wrong token");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    }

    void login(const httplib::Request& req, httplib::Response& res) const {
        if (req.get_param_value_count("token") != 1 ||
            !tokenMatches(req.get_param_value("token"), options.token)) {
            replyText(res, 401, "wrong token");
            return;
        }
        // The redirect takes the token out of the address bar, and the cookie carries it from here
        // on. HttpOnly hides it from page scripts, and SameSite=Strict keeps the browser from
        // attaching it to requests that other sites start.
        res.set_redirect("/", 302);
        res.set_header("Set-Cookie", std::string(kCookieName) + "=" + options.token +
                                         "; HttpOnly; SameSite=Strict; Path=/");
        res.set_header("Cache-Control", "no-store");
    }

    void serveFile(const httplib::Request& req, httplib::Response& res) const {
        const std::string_view path = targetPath(req.target);
        // Login has to come before the lookup, because "/?token=T" has the same path as the plain
        // start page.
        if (path == "/" && req.has_param("token")) {
            login(req, res);
            return;
        }
        const auto key = assetKeyForRequest(path);
        auto asset = key ? assets.find(*key) : std::nullopt;
        if (!asset) {
            replyText(res, 404, "not found");
            return;
        }
        // With no-cache a browser may keep its copy but has to ask the server before using it
        // again.
        if (*key == "/index.html") {
            res.set_header("Cache-Control", "no-cache");
        }
        reply(res, 200, std::move(asset->body), asset->mimeType);
    }

    void runCommand(const httplib::Request& req, httplib::Response& res) const {
        const std::string_view path = targetPath(req.target);
        if (!path.starts_with(kIpcPrefix)) {
            replyText(res, 404, "not found");
            return;
        }
        const auto name = percentDecode(path.substr(kIpcPrefix.size()));
        if (!name || name->empty()) {
            replyText(res, 400, "malformed command name");
            return;
        }
        auto result = router.dispatch(*name, req.body.empty() ? std::string_view("{}")
                                                              : std::string_view(req.body));
        if (!result) {
            replyText(res, 400, result.error().message);
            return;
        }
        // Browsers, too, keep a decoded reply as one byte per character only while it is all
        // ASCII, and take in a large one about twice as fast then.
        auto body = std::move(result).value();
        if (auto ascii = json::asciiEscapedIfSmaller(body))
            body = std::move(*ascii);
        reply(res, 200, std::move(body), "application/json");
    }

    // Needs the bound port for the host and origin strings, so bind() calls it after taking the
    // socket and before anything listens. The handlers capture this, so the State must stay at its
    // address from here on.
    void configure() {
        const std::string portText = std::to_string(port);
        ownHosts[0] = "127.0.0.1:" + portText;
        ownHosts[1] = "localhost:" + portText;
        ownOrigins[0] = "http://" + ownHosts[0];
        ownOrigins[1] = "http://" + ownHosts[1];

        const std::size_t threads = options.threads;
        // httplib adopts the queue it is handed.
        server.new_task_queue = [threads] {
            return std::make_unique<httplib::ThreadPool>(threads).release();
        };
        server.set_default_headers({{"X-Content-Type-Options", "nosniff"}});
        server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            return guard(req, res);
        });
        server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            serveFile(req, res);
        });
        server.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            runCommand(req, res);
        });
        server.set_exception_handler(
            [](const httplib::Request&, httplib::Response& res, std::exception_ptr error) {
                std::string text = "internal error";
                try {
                    // Rethrowing is how the type behind an exception_ptr is reached; anything not
                    // derived from std::exception keeps the plain text.
                    std::rethrow_exception(error);
                } catch (const std::exception& e) {
                    text += std::string(": ") + e.what();
                } catch (...) {
                }
                replyText(res, 500, std::move(text));
            });
    }
};

DevServer::DevServer(Key, std::unique_ptr<State> state) : state_(std::move(state)) {}

DevServer::~DevServer() {
    stop();
}

Result<std::unique_ptr<DevServer>>
DevServer::bind(const CommandRouter& router, const AssetTable& assets, DevServerOptions options) {
    if (options.token.empty()) {
        return fail("the dev server needs a token");
    }
    if (options.port < 0 || options.port > 65535) {
        return fail("port out of range: " + std::to_string(options.port));
    }
    if (options.threads == 0) {
        return fail("the dev server needs at least one worker thread");
    }
    auto state = std::make_unique<State>(router, assets, std::move(options));
    httplib::Server& server = state->server;
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(kKeepAliveMaxCount);
    server.set_keep_alive_timeout(kKeepAliveSeconds);
    server.set_payload_max_length(kPayloadMax);

    // The options have been moved into the State, so the port is read from there.
    const int requested = state->options.port;
    if (requested == 0) {
        // httplib returns the port the system picked, or a negative number on failure.
        state->port = server.bind_to_any_port("127.0.0.1");
        if (state->port <= 0) {
            return fail("cannot listen on 127.0.0.1");
        }
    } else {
        if (!server.bind_to_port("127.0.0.1", requested)) {
            return fail("cannot listen on 127.0.0.1:" + std::to_string(requested) +
                        " (is the port taken?)");
        }
        state->port = requested;
    }
    state->configure();
    return std::make_unique<DevServer>(Key{}, std::move(state));
}

int DevServer::port() const {
    return state_->port;
}

// The token goes in unescaped, so it has to consist of characters that a URL query takes as they
// are.
std::string DevServer::loginUrl() const {
    return "http://127.0.0.1:" + std::to_string(state_->port) + "/?token=" + state_->options.token;
}

Result<void> DevServer::run() {
    if (!state_->server.listen_after_bind()) {
        return fail("the dev server stopped: accepting connections failed");
    }
    return {};
}

Result<void> DevServer::start() {
    State& state = *state_;
    // The lambda refers to the State and not to the DevServer; the State owns the thread, so it
    // outlasts the lambda's run.
    state.thread = std::jthread([&state] {
        state.server.listen_after_bind();
        state.finished = true;
    });
    // stop() only works once httplib reports the server running, so do not hand the
    // server out before then.
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (!state.server.is_running()) {
        // A listener that ends at once is reported here straight away instead of after the full
        // timeout.
        if (state.finished) {
            return fail("the dev server stopped before it accepted a connection");
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return fail("the dev server did not start in time");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return {};
}

void DevServer::stop() {
    if (state_) {
        // This only ends the listening; a thread from start() is joined later, when the State is
        // destroyed.
        state_->server.stop();
    }
}

Result<std::string> randomToken() {
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure.
    if (sodium_init() < 0) {
        return fail("libsodium could not be initialised");
    }
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    // 32 bytes give 64 digits, and sodium_bin2hex adds a terminating zero, which makes 65.
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return std::string(hex);
}

} // namespace noctavo::dev
