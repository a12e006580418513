/*
 * Covers the dev server's command line parser in builds that define NOCTAVO_HAVE_DEV_SERVER:
 * well-formed flags must reach their fields, and malformed ones must give an error with a message.
 */
#ifdef NOCTAVO_HAVE_DEV_SERVER

#include "dev/dev_arguments.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace noctavo::dev {
namespace {

TEST(DevArguments, ReadsEveryFlag) {
    const std::vector<std::string_view> args = {"--port",   "8123",      "--token",
                                                "ab-C_9.~", "--app-dir", "/tmp/x y"};
    auto parsed = parseDevArguments(args);
    ASSERT_TRUE(parsed) << parsed.error().message;
    EXPECT_EQ(parsed.value().port, 8123);
    EXPECT_EQ(parsed.value().token, "ab-C_9.~");
    EXPECT_EQ(parsed.value().appDirectory, std::filesystem::path("/tmp/x y"));
    EXPECT_FALSE(parsed.value().help);

    auto defaults = parseDevArguments({});
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults.value().port, 0);
    // Token and directory are optionals that stay empty without their flags, so a caller can tell
    // "not given" from a value.
    EXPECT_FALSE(defaults.value().token || defaults.value().appDirectory);
}

TEST(DevArguments, RefusesMalformedOnes) {
    // 65536 is one above the highest port, "80x" has a valid start but a trailing letter, and a
    // repeated flag is an error instead of the last one winning.
    const std::vector<std::vector<std::string_view>> cases = {
        {"--port"},         {"--port", "-1"},   {"--port", "65536"},
        {"--port", "80x"},  {"--port", ""},     {"--port", "1", "--port", "2"},
        {"--token", ""},    {"--token", "a;b"}, {"--token", "a b"},
        {"--token", "%41"}, {"--app-dir", ""},  {"--app-dir"},
        {"--verbose"},      {"8123"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        auto parsed = parseDevArguments(args);
        EXPECT_FALSE(parsed);
        if (!parsed) {
            EXPECT_FALSE(parsed.error().message.empty());
        }
    }
}

} // namespace
} // namespace noctavo::dev

#endif
