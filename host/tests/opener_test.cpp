#include "core/command_router.hpp"
#include "core/host_commands.hpp"
#include "core/sql_bridge.hpp"
#include "core/url_policy.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <vector>

namespace noctavo {
namespace {

TEST(UrlPolicy, OpensOnlyWebMailAndPhoneAddresses) {
    struct Case {
        std::string url;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.org/path?q=1#x", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"https://пример.рф/страница", true},
        {"mailto:someone@example.org", true},
        {"tel:+79001234567", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"smb://server/share", false},
        {"\\\\server\\share\\file", false},
        {"//server/share", false},
        {"data:text/html,<script>1</script>", false},
        {"noctavo://app/index.html", false},
        {"example.org", false},
        {"https://exa mple.org", false},
        {"https://example.org/\nfile:///etc", false},
        {std::string("https://example.org/\0x", 22), false},
        {"https://example.org/\x7f", false},
        {"https:\\\\example.org", false},
        {"https://", false},
        {"https://user@example.org/", true},
        {"http://[::1]:8080/x", true},
        {"https://example.org:443?q", true},
        {"https://user@/path", false},
        {"https://:443/", false},
        {"https://example.org:80x/", false},
        {"https://[::1/", false},
        {"https:example.org", false},
        {"mailto:", false},
        {"", false},
        {"1http://example.org", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto checked = checkOpenableUrl(c.url);
        EXPECT_EQ(checked.ok(), c.opens) << (checked ? "" : checked.error().message);
        if (!checked && !c.url.empty() && c.url.find('\0') == std::string::npos) {
            EXPECT_NE(checked.error().message.find(c.url), std::string::npos)
                << "the error names the address: " << checked.error().message;
        }
    }
}

TEST(OpenerCommand, LaunchesOnlyCheckedAddresses) {
    testing::TempDir dir;
    SqlBridge bridge(dir.path());
    std::vector<std::string> launched;
    CommandRouter router;
    ASSERT_TRUE(registerHostCommands(router, {bridge, [&](const std::string& url) -> Result<void> {
                                                  launched.push_back(url);
                                                  return {};
                                              }}));
    using nlohmann::json;
    EXPECT_TRUE(
        router.dispatch("plugin:opener|open_url", json{{"url", "https://example.org"}}.dump()));
    const auto refused =
        router.dispatch("plugin:opener|open_url", json{{"url", "file:///etc/passwd"}}.dump());
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().message.find("file:///etc/passwd"), std::string::npos);
    // The address is acceptable by itself; the unexpected second argument must make the whole call
    // fail.
    EXPECT_FALSE(router.dispatch("plugin:opener|open_url",
                                 json{{"url", "https://example.org"}, {"with", "/bin/sh"}}.dump()));
    EXPECT_FALSE(router.dispatch("plugin:opener|open_url", json{{"url", 5}}.dump()));
    // Four calls were made, and the exact comparison shows that the three refused ones did not
    // reach the launcher.
    EXPECT_EQ(launched, std::vector<std::string>{"https://example.org"});
}

TEST(CommandRouter, NamesAreUniqueAndVersionIsFixed) {
    CommandRouter router;
    auto ok = [](const nlohmann::json&) -> Result<std::string> { return std::string("1"); };
    EXPECT_TRUE(router.add("x", ok));
    EXPECT_FALSE(router.add("x", ok));
    testing::TempDir dir;
    SqlBridge bridge(dir.path());
    // No launcher is needed here because the test does not dispatch the opener command.
    ASSERT_TRUE(registerHostCommands(router, {bridge, nullptr}));
    EXPECT_FALSE(registerHostCommands(router, {bridge, nullptr})) << "second registration clashes";
    const auto version = router.dispatch("plugin:app|version", "{}");
    ASSERT_TRUE(version);
    // Replies are JSON text, so the quotation marks belong to the expected value.
    EXPECT_EQ(version.value(), "\"0.5.0\"");
    // A handler that throws is reported as a failed call, not a crash.
    ASSERT_TRUE(router.add("throws", [](const nlohmann::json&) -> Result<std::string> {
        throw std::runtime_error("boom");
    }));
    const auto thrown = router.dispatch("throws", "{}");
    ASSERT_FALSE(thrown);
    EXPECT_EQ(thrown.error().message, "throws failed: boom");
}

} // namespace
} // namespace noctavo
