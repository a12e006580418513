#include "core/ascii_reply.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace noctavo {
namespace {

std::string picture(std::size_t length) {
    return std::string(length, 'A');
}

TEST(AsciiReply, EscapesOnlyWhereThePageCopyShrinks) {
    struct Case {
        const char* name;
        std::string reply;
        // Empty: sent as it is.
        std::string escaped;
    };
    const std::string scene =
        R"([{"data":"{\"text\":\"Заметка 🌍\",\"picture\":\")" + picture(200) + R"(\"}"}])";
    const Case cases[] = {
        {"ASCII alone has nothing to escape", R"([{"a":"plain"}])", ""},
        {"a few letters in much ASCII", scene,
         R"([{"data":"{\"text\":\"\u0417\u0430\u043c\u0435\u0442\u043a\u0430 \ud83c\udf0d\",\"picture\":\")" +
             picture(200) + R"(\"}"}])"},
        {"text that is mostly Cyrillic", R"([{"title":"Планы на неделю","body":"Купить хлеб"}])",
         ""},
        {"a cut sequence", "[\"ok \xD0\"]" + picture(100), ""},
        {"an encoded surrogate", "[\"\xED\xA0\x80\"]" + picture(100), ""},
        {"an overlong form", "[\"\xE0\x80\xAF\"]" + picture(100), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto escaped = json::asciiEscapedIfSmaller(c.reply);
        if (c.escaped.empty()) {
            EXPECT_FALSE(escaped.has_value());
            continue;
        }
        ASSERT_TRUE(escaped.has_value());
        EXPECT_EQ(*escaped, c.escaped);
        EXPECT_EQ(nlohmann::json::parse(*escaped), nlohmann::json::parse(c.reply));
    }
}

TEST(AsciiReply, EscapesWhileUnderOneCharacterInFive) {
    // One Cyrillic letter costs six bytes escaped against two bytes for every character as it
    // stands: with n letters among N characters, escaping pays while 6n + (N - n) < 2N.
    const std::string letter = "ж";
    for (const auto& [ascii, escapes] :
         {std::pair{3, false}, std::pair{4, true}, std::pair{5, true}}) {
        std::string reply = "\"";
        for (int i = 0; i < 10; ++i) {
            reply += letter + std::string(static_cast<std::size_t>(ascii), 'a');
        }
        reply += "\"";
        SCOPED_TRACE(reply);
        EXPECT_EQ(json::asciiEscapedIfSmaller(reply).has_value(), escapes);
    }
}

TEST(AsciiReply, DecidesOnTheWholeTextNotItsStart) {
    std::string letters;
    for (int i = 0; i < 3000; ++i) {
        letters += "ж";
    }
    // Mostly Cyrillic at first, but the picture after it makes escaping pay.
    const std::string paying = "[\"" + letters + "\",\"" + picture(100'000) + "\"]";
    const auto escaped = json::asciiEscapedIfSmaller(paying);
    ASSERT_TRUE(escaped.has_value());
    EXPECT_EQ(nlohmann::json::parse(*escaped), nlohmann::json::parse(paying));
    // With a shorter picture it never pays, and the text is given up on early.
    EXPECT_FALSE(json::asciiEscapedIfSmaller("[\"" + letters + "\",\"" + picture(10'000) + "\"]"));
}

} // namespace
} // namespace noctavo
