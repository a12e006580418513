#include "core/host_message.hpp"
#include "core/reply_hold.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace noctavo {
namespace {

TEST(HostMessage, ReadsCommandsReleasesAndRefusesTheMalformed) {
    struct Case {
        const char* text;
        const char* error; // empty when the text is a message
        HostMessage expected;
    };
    const Case cases[] = {
        {R"({"cmd":"plugin:sql|select","args":{"query":"SELECT 1","values":["é"]}})",
         "",
         {"plugin:sql|select", R"({"query":"SELECT 1","values":["é"]})", false, false}},
        {R"({"cmd":"plugin:app|version"})", "", {"plugin:app|version", "", false, false}},
        {R"({"cmd":"plugin:sql|select","args":{},"holdIfLarge":true})",
         "",
         {"plugin:sql|select", "{}", true, false}},
        {R"({"cmd":"plugin:sql|select","args":{},"holdIfLarge":"yes"})",
         "",
         {"plugin:sql|select", "{}", false, false}},
        {R"({"releaseHeld":true})", "", {"", "", false, true}},
        {R"({"releaseHeld":false})", "malformed host message: no command name", {}},
        {R"(["plugin:app|version"])", "malformed host message: not a JSON object", {}},
        {R"({"cmd":)", "malformed host message: not a JSON object", {}},
        {R"({"cmd":7})", "malformed host message: no command name", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parseHostMessage(c.text);
        if (*c.error != '\0') {
            ASSERT_FALSE(parsed);
            EXPECT_EQ(parsed.error().message, c.error);
            continue;
        }
        ASSERT_TRUE(parsed) << parsed.error().message;
        EXPECT_EQ(parsed.value().command, c.expected.command);
        EXPECT_EQ(parsed.value().argsJson, c.expected.argsJson);
        EXPECT_EQ(parsed.value().holdIfLarge, c.expected.holdIfLarge);
        EXPECT_EQ(parsed.value().releasesHeld, c.expected.releasesHeld);
    }
}

TEST(ReplyHold, KeepsOnlyLargeMarkedRepliesAndOnlyUntilReleased) {
    ReplyHold<std::string> hold;
    constexpr auto large = ReplyHold<std::string>::kLargeBytes;
    EXPECT_EQ(hold.offer("small marked", true, large - 1), "small marked");
    EXPECT_EQ(hold.offer("large unmarked", false, large), "large unmarked");
    EXPECT_FALSE(hold.offer("notes", true, large));
    EXPECT_FALSE(hold.offer("folders", true, 10 * large));

    EXPECT_EQ(hold.release(), (std::vector<std::string>{"notes", "folders"}));
    EXPECT_EQ(hold.offer("late", true, large), "late");
    EXPECT_TRUE(hold.release().empty());
}

} // namespace
} // namespace noctavo
