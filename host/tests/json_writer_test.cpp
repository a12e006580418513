/*
 * Tests the JSON writer by its exact text where escaping matters and by parsing the output back
 * with nlohmann::json where the value matters.
 */
#include "core/json_writer.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace noctavo {
namespace {

TEST(JsonWriter, StringsEscapeAndStayValidUtf8) {
    struct Case {
        std::string input;
        std::string written;
    };
    // Invalid input is replaced byte by byte with U+FFFD (EF BF BD): the two bytes C0 AF give two
    // marks, and the encoded surrogate ED A0 80 gives three.
    const Case cases[] = {
        {"plain", R"("plain")"},
        {"quote \" back \\ slash", R"("quote \" back \\ slash")"},
        {"tab\tline\ncr\r", R"("tab\tline\ncr\r")"},
        {std::string("nul\0x", 5), R"("nul\u0000x")"},
        {"\x1f", R"("\u001f")"},
        {"Привет, 🌍", "\"Привет, 🌍\""},
        {"bad \xff byte", "\"bad \xEF\xBF\xBD byte\""},
        {"cut \xD0", "\"cut \xEF\xBF\xBD\""},
        {"overlong \xC0\xAF", "\"overlong \xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"surrogate \xED\xA0\x80", "\"surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        std::string out;
        json::appendString(out, c.input);
        EXPECT_EQ(out, c.written);
        EXPECT_TRUE(nlohmann::json::accept(out));
    }
}

TEST(JsonWriter, NumbersReadBackExactly) {
    for (double value : {0.0, 0.1, -2.5, 1e300, 3.0, 123456.789}) {
        std::string out;
        json::appendNumber(out, value);
        // Compares the parsed value exactly, so digits lost in writing would show.
        EXPECT_EQ(nlohmann::json::parse(out).get<double>(), value) << out;
    }
    std::string out;
    // JSON has no infinity, so null takes its place.
    json::appendNumber(out, std::numeric_limits<double>::infinity());
    EXPECT_EQ(out, "null");
    out.clear();
    // The smallest int64 has no positive counterpart, so negating it before writing the digits
    // would overflow.
    json::appendInteger(out, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(out, "-9223372036854775808");
}

} // namespace
} // namespace noctavo
