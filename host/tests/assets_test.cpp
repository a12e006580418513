/*
 * Exercises request lookup in an embedded asset table and the MIME type chosen from a path's
 * extension. The fixture packs short texts with zstd and builds a table over them, so getting the
 * original text back proves both the path match and the unpacking.
 */
#include "core/assets.hpp"

#include <gtest/gtest.h>
#include <vector>
#include <zstd.h>

namespace noctavo {
namespace {

// ZSTD_compressBound gives the worst-case size, so the output fits before it is cut to the bytes
// written.
std::vector<std::uint8_t> compress(std::string_view text) {
    std::vector<std::uint8_t> out(ZSTD_compressBound(text.size()));
    out.resize(ZSTD_compress(out.data(), out.size(), text.data(), text.size(), 3));
    return out;
}

class Assets : public ::testing::Test {
  protected:
    // Members initialise in declaration order: compressed texts, then the entries made from them,
    // then the table. The number in an entry is the unpacked length, such as 6 for "body{}".
    std::vector<std::uint8_t> index = compress("<!doctype html><title>Noctavo</title>");
    std::vector<std::uint8_t> script = compress("console.info('hi')");
    std::vector<std::uint8_t> spaced = compress("body{}");
    std::vector<EmbeddedAsset> entries{
        {"/index.html", index, 37},
        {"/assets/app-1a2b.js", script, 18},
        {"/assets/my file.css", spaced, 6},
    };
    AssetTable table{entries};
};

TEST_F(Assets, ServesTableEntriesWithTheirType) {
    struct Case {
        const char* request;
        const char* body;
        const char* mime;
    };
    const Case cases[] = {
        {"/index.html", "<!doctype html><title>Noctavo</title>", "text/html; charset=utf-8"},
        {"/", "<!doctype html><title>Noctavo</title>", "text/html; charset=utf-8"},
        {"/index.html?token=abc", "<!doctype html><title>Noctavo</title>",
         "text/html; charset=utf-8"},
        {"/assets/app-1a2b.js", "console.info('hi')", "text/javascript; charset=utf-8"},
        {"/assets/my%20file.css", "body{}", "text/css; charset=utf-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        const auto served = table.find(c.request);
        ASSERT_TRUE(served.has_value());
        EXPECT_EQ(served->body, c.body);
        EXPECT_EQ(served->mimeType, c.mime);
    }
}

TEST_F(Assets, AnythingOutsideTheTableIsAbsent) {
    // Dot segments are refused even where they would resolve to a real entry, as
    // "/assets/../index.html" would.
    for (std::string request :
         {"/missing.js", "/../index.html", "/assets/../index.html", "/%2e%2e/index.html",
          "/%2E%2E/%2e%2e/etc/passwd", "/assets/..%2findex.html", "/assets\\app-1a2b.js",
          "/assets%5capp-1a2b.js", "/index.html%00", "/./index.html", "//index.html", "index.html",
          "", "/%zz", "/%2", "/ASSETS/app-1a2b.js", "/etc/passwd"}) {
        SCOPED_TRACE(request);
        EXPECT_FALSE(table.find(request).has_value());
    }
    // The length 15 keeps the NUL and ".js" in the request; without it the string would end at
    // "/index.html", which exists.
    EXPECT_FALSE(table.find(std::string("/index.html\0.js", 15)).has_value());
}

TEST(AssetMime, ByExtension) {
    EXPECT_EQ(mimeTypeForPath("/a/b.SVG"), "image/svg+xml");
    EXPECT_EQ(mimeTypeForPath("/fonts/x.woff2"), "font/woff2");
    EXPECT_EQ(mimeTypeForPath("/licenses.json"), "application/json");
    // The dot belongs to the directory, so it does not count as an extension.
    EXPECT_EQ(mimeTypeForPath("/assets.d/noext"), "application/octet-stream");
}

} // namespace
} // namespace noctavo
