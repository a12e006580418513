#ifdef NOCTAVO_HAVE_DEV_SERVER

#include "core/assets.hpp"
#include "core/command_router.hpp"
#include "dev/dev_server.hpp"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include <zstd.h>

namespace noctavo::dev {
namespace {

const std::string kToken = "0123456789abcdef0123456789abcdef";
const std::string kIndexHtml = "<!doctype html><title>fixture</title>";
const std::string kAppJs = "console.log('fixture');";
// Used both as the server's thread count and as the number of parallel calls, so the rendezvous
// can just be met.
constexpr int kRendezvousCalls = 4;

std::vector<std::uint8_t> compress(const std::string& text) {
    std::vector<std::uint8_t> out(ZSTD_compressBound(text.size()));
    const std::size_t written = ZSTD_compress(out.data(), out.size(), text.data(), text.size(), 1);
    // A zstd error code is a huge size_t, so it must not reach resize(); on failure the result is
    // empty.
    out.resize(ZSTD_isError(written) ? 0 : written);
    return out;
}

// Lets a test prove that several commands run at the same time: each call waits until
// kRendezvousCalls of them have arrived, which a server running one at a time never reaches.
class Rendezvous {
  public:
    // Waiting releases the mutex, which lets the next call in to raise the count. The fourth
    // arrival makes the condition true and its notification wakes the other three. If too few come
    // within five seconds, the failure text tells how many did. The count never goes down, so one
    // object proves concurrency for a single round; later calls would pass at once.
    Result<std::string> arrive() {
        std::unique_lock lock(mutex_);
        ++arrived_;
        cond_.notify_all();
        if (!cond_.wait_for(lock, std::chrono::seconds(5),
                            [this] { return arrived_ >= kRendezvousCalls; })) {
            return fail("only " + std::to_string(arrived_) + " calls ran at once");
        }
        return std::string("true");
    }

  private:
    std::mutex mutex_;
    std::condition_variable cond_;
    int arrived_ = 0;
};

struct Reply {
    // Stays 0 when no reply came, which matches no status the tests expect.
    int status = 0;
    std::string body;
    httplib::Headers headers;

    // A missing header gives "<absent>", so it can be told apart from one sent with an empty
    // value.
    std::string header(const std::string& name) const {
        const auto found = headers.find(name);
        return found == headers.end() ? std::string("<absent>") : found->second;
    }
};

// State is static because the server starts once per suite. Tests share it, so they should not
// change what the registered commands or files return.
class DevServerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The entries are built from these buffers and the table from the entries, so the three
        // are filled in this order and kept in static members for as long as the server runs.
        compressedIndex_ = compress(kIndexHtml);
        compressedApp_ = compress(kAppJs);
        files_ = {
            EmbeddedAsset{"/index.html", compressedIndex_, kIndexHtml.size()},
            EmbeddedAsset{"/assets/app.js", compressedApp_, kAppJs.size()},
        };
        assets_ = std::make_unique<AssetTable>(files_);

        router_ = std::make_unique<CommandRouter>();
        rendezvous_ = std::make_unique<Rendezvous>();
        ASSERT_TRUE(
            router_->add("test:echo", [](const nlohmann::json& args) -> Result<std::string> {
                // Echoing the arguments lets a test see exactly what reached the command, and its
                // absence from a reply shows that nothing came back from it.
                return args.dump();
            }));
        ASSERT_TRUE(router_->add("test:fail", [](const nlohmann::json&) -> Result<std::string> {
            return fail("the fake failed: «ошибка»");
        }));
        ASSERT_TRUE(
            router_->add("plugin:sql|select", [](const nlohmann::json&) -> Result<std::string> {
                return std::string(R"([{"x":1}])");
            }));
        ASSERT_TRUE(router_->add("test:rendezvous",
                                 [](const nlohmann::json&) { return rendezvous_->arrive(); }));

        // Port 0 lets the system pick a free port, so parallel test runs do not collide; port()
        // reports the real one. With fewer threads than rendezvous calls, the calls could not all
        // be waiting together.
        auto bound = DevServer::bind(*router_, *assets_,
                                     {.port = 0, .token = kToken, .threads = kRendezvousCalls});
        ASSERT_TRUE(bound) << bound.error().message;
        server_ = std::move(bound).value();
        auto started = server_->start();
        ASSERT_TRUE(started) << started.error().message;
    }

    static void TearDownTestSuite() {
        // The server goes first because it was bound to the router and the table. The router goes
        // before the rendezvous, which one of its handlers uses.
        server_.reset();
        router_.reset();
        rendezvous_.reset();
        assets_.reset();
    }

    static int port() { return server_->port(); }
    static std::string own(const char* host) { return host + (":" + std::to_string(port())); }

    // A new client per call keeps requests independent, so several threads can call this at once
    // and no cookie carries over from one test to another.
    static Reply send(const std::string& method, const std::string& target,
                      httplib::Headers headers = {}, std::string body = {}) {
        httplib::Client client("127.0.0.1", port());
        // Targets go out byte for byte, and a compressed reply stays visible as such.
        client.set_url_encode(false);
        client.set_decompress(false);
        // Ten seconds is longer than the rendezvous waits, so a missed rendezvous arrives as an
        // error reply with its text and not as a client timeout.
        client.set_read_timeout(10);
        httplib::Request request;
        request.method = method;
        request.path = target;
        request.headers = std::move(headers);
        request.body = std::move(body);
        const auto result = client.send(request);
        // A transport error is recorded as a test failure here, and the empty reply lets the
        // calling test go on to its own checks.
        if (!result) {
            ADD_FAILURE() << method << ' ' << target << ": " << httplib::to_string(result.error());
            return {};
        }
        return {result->status, result->body, result->headers};
    }

    // The command is put into the path as given, so callers percent-encode it themselves, for
    // example "test%3Aecho" for "test:echo". Passing headers replaces the default token and does
    // not add to it.
    static Reply call(const std::string& command, std::string body,
                      httplib::Headers headers = {{"X-Noctavo-Token", kToken}}) {
        return send("POST", "/ipc/" + command, std::move(headers), std::move(body));
    }

    static inline std::vector<std::uint8_t> compressedIndex_;
    static inline std::vector<std::uint8_t> compressedApp_;
    static inline std::vector<EmbeddedAsset> files_;
    static inline std::unique_ptr<AssetTable> assets_;
    static inline std::unique_ptr<CommandRouter> router_;
    static inline std::unique_ptr<Rendezvous> rendezvous_;
    static inline std::unique_ptr<DevServer> server_;
};

TEST_F(DevServerTest, RefusesRequestsThatFailTheTransportChecks) {
    // The token ends in "f", so this differs in the last character alone. A comparison by length
    // or by a prefix would accept it.
    const std::string wrongSameLength = kToken.substr(0, kToken.size() - 1) + "0";
    const std::string echo = "/ipc/test%3Aecho";
    struct Case {
        const char* name;
        std::string method;
        std::string target;
        httplib::Headers headers;
        int status;
    };
    // Expected statuses tell the checks apart: 401 for a missing or wrong credential, 421 for a
    // foreign Host and 403 for a foreign Origin. The command cases for host and origin carry the
    // right token, so the credential cannot be what refuses them. In "origin of another port" a 0
    // is appended, turning port 8123 into 81230, which a prefix match would let through.
    const Case cases[] = {
        {"no token", "POST", echo, {}, 401},
        {"wrong token header", "POST", echo, {{"X-Noctavo-Token", "nope"}}, 401},
        {"token differing in its last character",
         "POST",
         echo,
         {{"X-Noctavo-Token", wrongSameLength}},
         401},
        {"token prefix", "POST", echo, {{"X-Noctavo-Token", kToken.substr(0, 8)}}, 401},
        {"token with a suffix", "POST", echo, {{"X-Noctavo-Token", kToken + "0"}}, 401},
        {"empty token header", "POST", echo, {{"X-Noctavo-Token", ""}}, 401},
        {"wrong token cookie", "POST", echo, {{"Cookie", "noctavo_token=" + wrongSameLength}}, 401},
        {"token under another cookie name", "POST", echo, {{"Cookie", "other=" + kToken}}, 401},
        {"token in the query is not a credential", "POST", echo + "?token=" + kToken, {}, 401},
        {"other methods need the token", "PUT", echo, {}, 401},
        {"login with a wrong token", "GET", "/?token=" + wrongSameLength, {}, 401},
        {"login with an empty token", "GET", "/?token=", {}, 401},
        {"foreign host",
         "POST",
         echo,
         {{"X-Noctavo-Token", kToken}, {"Host", "evil.example"}},
         421},
        {"foreign host with our port",
         "POST",
         echo,
         {{"X-Noctavo-Token", kToken}, {"Host", "evil.example:" + std::to_string(port())}},
         421},
        {"own host name on another port",
         "POST",
         echo,
         {{"X-Noctavo-Token", kToken}, {"Host", "127.0.0.1:" + std::to_string(port() + 1)}},
         421},
        {"foreign host reading a file", "GET", "/index.html", {{"Host", "evil.example"}}, 421},
        {"foreign host logging in", "GET", "/?token=" + kToken, {{"Host", "evil.example"}}, 421},
        {"foreign origin",
         "POST",
         echo,
         {{"X-Noctavo-Token", kToken}, {"Origin", "http://evil.example"}},
         403},
        {"origin of another port",
         "POST",
         echo,
         {{"X-Noctavo-Token", kToken}, {"Origin", "http://" + own("127.0.0.1") + "0"}},
         403},
        {"https origin",
         "POST",
         echo,
         {{"X-Noctavo-Token", kToken}, {"Origin", "https://" + own("127.0.0.1")}},
         403},
        {"opaque origin", "POST", echo, {{"X-Noctavo-Token", kToken}, {"Origin", "null"}}, 403},
        {"foreign origin reading a file",
         "GET",
         "/index.html",
         {{"Origin", "http://evil.example"}},
         403},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The marker in the body would return through the echo command, so finding it in a refusal
        // would mean the command ran.
        const Reply reply = send(c.method, c.target, c.headers, R"({"reached":true})");
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.body.find("reached"), std::string::npos);
        EXPECT_EQ(reply.body.find(kIndexHtml), std::string::npos);
    }
}

TEST_F(DevServerTest, RunsCommandsForEitherCredential) {
    struct Case {
        const char* name;
        httplib::Headers headers;
    };
    const Case cases[] = {
        {"header", {{"X-Noctavo-Token", kToken}}},
        {"cookie", {{"Cookie", "noctavo_token=" + kToken}}},
        {"cookie among others", {{"Cookie", "theme=dark; noctavo_token=" + kToken + "; lang=ru"}}},
        // Cookies ignore ports: another instance's cookie may come first.
        {"stale cookie of another instance first",
         {{"Cookie", "noctavo_token=ffff; noctavo_token=" + kToken}}},
        {"own origin and host by name",
         {{"X-Noctavo-Token", kToken},
          {"Host", own("localhost")},
          {"Origin", "http://" + own("localhost")}}},
        {"own origin by address",
         {{"X-Noctavo-Token", kToken}, {"Origin", "http://" + own("127.0.0.1")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = call("test%3Aecho", R"({"a":[1,"два"]})", c.headers);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.header("Content-Type"), "application/json");
        // With exceptions turned off, a body that is not JSON parses to a discarded value and
        // fails the comparison instead of throwing.
        EXPECT_EQ(nlohmann::json::parse(reply.body, nullptr, false),
                  nlohmann::json::parse(R"({"a":[1,"два"]})"));
    }
}

TEST_F(DevServerTest, AnswersEachCommandOutcome) {
    struct Case {
        const char* name;
        std::string target;
        std::string body;
        int status;
        std::string contentType;
        std::string replyBody; // empty: any text
    };
    const std::string text = "text/plain; charset=utf-8";
    const Case cases[] = {
        {"encoded name", "plugin%3Asql%7Cselect", R"({"db":"sqlite:t.db","query":"SELECT 1"})", 200,
         "application/json", R"([{"x":1}])"},
        {"empty body means no arguments", "test%3Aecho", "", 200, "application/json", "{}"},
        {"a few letters in much ASCII go escaped", "test%3Aecho",
         R"({"a":")" + std::string(40, 'x') + R"( я"})", 200, "application/json",
         R"({"a":")" + std::string(40, 'x') + R"( \u044f"})"},
        {"failing command", "test%3Afail", "{}", 400, text, "the fake failed: «ошибка»"},
        {"unknown command", "test%3Anope", "{}", 400, text, ""},
        {"arguments that are not JSON", "test%3Aecho", "{", 400, text, ""},
        {"malformed escape", "test%3", "{}", 400, text, ""},
        {"non-hex escape", "test%zzecho", "{}", 400, text, ""},
        {"no name", "", "{}", 400, text, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = call(c.target, c.body);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.header("Content-Type"), c.contentType);
        if (!c.replyBody.empty()) {
            EXPECT_EQ(reply.body, c.replyBody);
        } else {
            EXPECT_FALSE(reply.body.empty());
        }
    }
    EXPECT_EQ(send("POST", "/elsewhere", {{"X-Noctavo-Token", kToken}}, "{}").status, 404);
}

TEST_F(DevServerTest, LoginSetsAStrictCookieThatOpensCommands) {
    const Reply login = send("GET", "/?token=" + kToken);
    ASSERT_EQ(login.status, 302);
    EXPECT_EQ(login.header("Location"), "/");

    const std::string cookie = login.header("Set-Cookie");
    std::vector<std::string> parts;
    // Splits the header at semicolons and drops the spaces before each part: "a; b" gives "a" and
    // "b". When no semicolon is left, find() returns npos, min() turns it into the length, and the
    // next start lies past the end, which stops the loop.
    for (std::size_t start = 0; start <= cookie.size();) {
        const auto end = std::min(cookie.find(';', start), cookie.size());
        const auto first = cookie.find_first_not_of(' ', start);
        parts.push_back(cookie.substr(first, end - first));
        start = end + 1;
    }
    ASSERT_FALSE(parts.empty());
    EXPECT_EQ(parts.front(), "noctavo_token=" + kToken);
    // A set leaves the order of the attributes free but still demands exactly these, so an added
    // Domain or Max-Age would fail too.
    EXPECT_EQ(std::set<std::string>(parts.begin() + 1, parts.end()),
              (std::set<std::string>{"HttpOnly", "SameSite=Strict", "Path=/"}));

    // Sends back just the name and value, as a browser would, without the token header, so the
    // cookie alone must open the command.
    EXPECT_EQ(call("test%3Aecho", "{}", {{"Cookie", parts.front()}}).status, 200);
}

TEST_F(DevServerTest, ServesOnlyTheEmbeddedFiles) {
    struct Case {
        std::string target;
        int status;
        std::string contentType;
        std::string body;
    };
    const std::string html = std::string(mimeTypeForPath("/index.html"));
    const std::string js = std::string(mimeTypeForPath("/assets/app.js"));
    // These requests carry no token: files are served without one. Paths with dot segments get 404
    // even if they would lead to an existing file, and a command path answers 404 to GET because
    // commands run on POST.
    const Case cases[] = {
        {"/", 200, html, kIndexHtml},
        {"/index.html", 200, html, kIndexHtml},
        {"/assets/app.js", 200, js, kAppJs},
        {"/assets/app.js?v=2", 200, js, kAppJs},
        {"/missing.js", 404, "", ""},
        {"/../etc/passwd", 404, "", ""},
        {"/%2e%2e/x", 404, "", ""},
        {"/%2e%2e/index.html", 404, "", ""},
        {"/assets/../index.html", 404, "", ""},
        {"/assets/%2E%2E/index.html", 404, "", ""},
        {"/assets/..%2findex.html", 404, "", ""},
        {"/assets%5capp.js", 404, "", ""},
        {"/index.html%00", 404, "", ""},
        {"/ipc/test%3Aecho", 404, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const Reply reply = send("GET", c.target);
        EXPECT_EQ(reply.status, c.status);
        // Checked before the split by status, so the 404 replies need this header as well.
        EXPECT_EQ(reply.header("X-Content-Type-Options"), "nosniff");
        if (c.status == 200) {
            EXPECT_EQ(reply.header("Content-Type"), c.contentType);
            EXPECT_EQ(reply.body, c.body);
            const bool isIndex = c.body == kIndexHtml;
            // Compares two booleans and so tests both directions: the index must be sent with
            // "no-cache", and the script must not be.
            EXPECT_EQ(reply.header("Cache-Control") == "no-cache", isIndex);
        } else {
            EXPECT_EQ(reply.body.find(kIndexHtml), std::string::npos);
            EXPECT_EQ(reply.body.find(kAppJs), std::string::npos);
        }
    }
}

TEST_F(DevServerTest, NeverCompressesEvenWhenAsked) {
    nlohmann::json big = nlohmann::json::array();
    // Thousands of repeated rows make a body that would shrink a lot, so a server able to compress
    // would have good reason to do it here.
    for (int i = 0; i < 4000; ++i) {
        big.push_back({{"id", i}, {"title", "повторяющийся текст заметки"}});
    }
    const std::string args = nlohmann::json{{"rows", big}}.dump();
    const httplib::Headers asks = {{"Accept-Encoding", "br, gzip, deflate"}};
    httplib::Headers authorisedAsks = asks;
    authorisedAsks.emplace("X-Noctavo-Token", kToken);

    struct Case {
        const char* name;
        Reply reply;
        int status;
    };
    // The requests run while this array is being filled; the loop below only inspects stored
    // replies.
    const Case cases[] = {
        {"html file", send("GET", "/index.html", asks), 200},
        {"script file", send("GET", "/assets/app.js", asks), 200},
        {"large JSON result", call("test%3Aecho", args, authorisedAsks), 200},
        {"error text", call("test%3Afail", "{}", authorisedAsks), 400},
        {"refusal text", send("POST", "/ipc/test%3Aecho", asks, "{}"), 401},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.reply.status, c.status);
        EXPECT_EQ(c.reply.header("Content-Encoding"), "<absent>");
        // The client does not decompress, so the body size is the number of bytes sent. A chunked
        // reply would have no Content-Length and fail here.
        EXPECT_EQ(c.reply.header("Content-Length"), std::to_string(c.reply.body.size()));
    }
    // Index 2 is the large JSON result, so a case inserted above it would need this changed.
    EXPECT_EQ(nlohmann::json::parse(cases[2].reply.body, nullptr, false)["rows"], big);
}

TEST_F(DevServerTest, RunsCommandsConcurrently) {
    // Sized before the threads start, so each thread writes to its own element and nothing is
    // reallocated under them.
    std::vector<Reply> replies(kRendezvousCalls);
    {
        // The inner block ends the jthreads' lifetime, which joins them; the replies are read
        // after that.
        std::vector<std::jthread> callers;
        for (auto& reply : replies) {
            callers.emplace_back([&reply] { reply = call("test%3Arendezvous", "{}"); });
        }
    }
    for (const auto& reply : replies) {
        EXPECT_EQ(reply.status, 200) << reply.body;
    }
}

TEST(DevServerToken, IsFreshHexOf32Bytes) {
    auto first = randomToken();
    auto second = randomToken();
    ASSERT_TRUE(first && second);
    // Two hex digits per byte make 64 characters for 32 bytes. With 256 random bits, two equal
    // tokens are not a realistic cause of failure.
    EXPECT_EQ(first.value().size(), 64U);
    EXPECT_EQ(first.value().find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(first.value(), second.value());
}

} // namespace
} // namespace noctavo::dev

#endif
