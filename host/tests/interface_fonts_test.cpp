#include "core/interface_fonts.hpp"
#include "platform/font_matching.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace noctavo {
namespace {

// A system whose font matching gives what `drawnWith` says, and the fallback for the rest.
FontFamilyMatcher systemDrawing(std::map<std::string, std::string> drawnWith) {
    return
        [drawnWith = std::move(drawnWith)](std::string_view family) -> std::optional<std::string> {
            if (const auto found = drawnWith.find(std::string(family)); found != drawnWith.end()) {
                if (found->second.empty()) {
                    return std::nullopt;
                }
                return found->second;
            }
            return "DejaVu Sans";
        };
}

TEST(InterfaceFonts, LeavesOutOnlyLeadingFamiliesDrawnWithTheFallback) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> drawnWith;
        std::vector<std::string> kept;
    };
    const std::vector<Case> cases = {
        {"none installed", {}, {"sans-serif"}},
        {"the first installed",
         {{"Roboto", "Roboto"}},
         {"Roboto", "Segoe UI", "Arial", "sans-serif"}},
        {"a name matched in another case",
         {{"Segoe UI", "segoe ui"}},
         {"Segoe UI", "Arial", "sans-serif"}},
        // A metric-compatible font the web view takes for the family it stands in for.
        {"an alias", {{"Arial", "Liberation Sans"}}, {"Arial", "sans-serif"}},
        {"the fallback is a family of the list",
         {{"sans-serif", "Arial"}, {"Roboto", "Arial"}, {"Segoe UI", "Arial"}, {"Arial", "Arial"}},
         {"Arial", "sans-serif"}},
        {"a family that cannot be looked up",
         {{"Segoe UI", ""}},
         {"Segoe UI", "Arial", "sans-serif"}},
        {"no fallback to compare with",
         {{"sans-serif", ""}},
         {"Roboto", "Segoe UI", "Arial", "sans-serif"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(familiesPresent(kInterfaceFontFamilies, systemDrawing(c.drawnWith)), c.kept)
            << c.name;
    }

    // A list that does not end in a generic family has nothing to compare with.
    const std::vector<std::string_view> named{"Roboto", "Arial"};
    EXPECT_EQ(familiesPresent(named, systemDrawing({})),
              (std::vector<std::string>{"Roboto", "Arial"}));
}

TEST(InterfaceFonts, StyleSheetNamesTheFamiliesKept) {
    EXPECT_EQ(interfaceFontStyleSheet(std::vector<std::string>{"sans-serif"}),
              ":root { --nv-ui-fonts: sans-serif; }");
    EXPECT_EQ(interfaceFontStyleSheet(std::vector<std::string>{"Segoe UI", "Arial", "sans-serif"}),
              R"(:root { --nv-ui-fonts: "Segoe UI", "Arial", sans-serif; })");
    // A name can never close the string and add declarations of its own.
    EXPECT_EQ(interfaceFontStyleSheet(std::vector<std::string>{R"(A"; } body { x: "\)", "serif"}),
              R"(:root { --nv-ui-fonts: "A\"; } body { x: \"\\", serif; })");
    // The whole list, or none, is what the page's style sheet falls back to already.
    EXPECT_EQ(interfaceFontStyleSheet(std::vector<std::string>(kInterfaceFontFamilies.begin(),
                                                               kInterfaceFontFamilies.end())),
              "");
    EXPECT_EQ(interfaceFontStyleSheet(std::vector<std::string>{}), "");
}

TEST(InterfaceFonts, SystemLeavesOutAFamilyItDoesNotHave) {
    ASSERT_TRUE(platform::matchedFontFamily("sans-serif").has_value());
    const std::vector<std::string_view> list{"Noctavo Family That No System Has", "sans-serif"};
    EXPECT_EQ(familiesPresent(list, &platform::matchedFontFamily),
              std::vector<std::string>{"sans-serif"});

    // The font the fallback is drawn with is installed under its own name, so it is kept.
    const auto fallback = platform::matchedFontFamily("sans-serif").value();
    const std::vector<std::string_view> installed{fallback, "sans-serif"};
    EXPECT_EQ(familiesPresent(installed, &platform::matchedFontFamily),
              (std::vector<std::string>{fallback, "sans-serif"}));
}

TEST(InterfaceFonts, PageStyleSheetFallsBackToTheSameList) {
    std::ifstream file(std::string(NOCTAVO_SOURCE_DIR) + "/ui/assets/styles/base.css");
    ASSERT_TRUE(file) << "base.css not found";
    std::stringstream text;
    text << file.rdbuf();
    const std::string css = text.str();
    const std::string opening = "var(--nv-ui-fonts,";
    const auto start = css.find(opening);
    ASSERT_NE(start, std::string::npos);
    const auto end = css.find(')', start);
    std::vector<std::string> families;
    std::stringstream list(css.substr(start + opening.size(), end - start - opening.size()));
    for (std::string family; std::getline(list, family, ',');) {
        std::erase_if(family, [](char c) { return c == '\'' || c == '"'; });
        family.erase(0, family.find_first_not_of(' '));
        family.erase(family.find_last_not_of(' ') + 1);
        families.push_back(family);
    }
    EXPECT_EQ(families, std::vector<std::string>(kInterfaceFontFamilies.begin(),
                                                 kInterfaceFontFamilies.end()));
}

} // namespace
} // namespace noctavo
