#include "core/navigation_policy.hpp"

#include <gtest/gtest.h>
#include <string_view>

namespace {

using noctavo::decideNavigation;
using noctavo::NavigationKind;
using noctavo::NavigationVerdict;

struct Case {
    std::string_view uri;
    NavigationKind kind;
    NavigationVerdict expected;
};

constexpr auto Nav = NavigationKind::Navigation;
constexpr auto NewWin = NavigationKind::NewWindow;
constexpr auto Allow = NavigationVerdict::Allow;
constexpr auto External = NavigationVerdict::OpenExternally;
constexpr auto Refuse = NavigationVerdict::Refuse;

constexpr Case kCases[] = {
    // The app's own origin, however the page spells a path, query or fragment.
    {"noctavo://app/index.html", Nav, Allow},
    {"noctavo://app/index.html#/notes?folder=a", Nav, Allow},
    {"noctavo://app/assets/%D0%B0.js?v=1", Nav, Allow},
    {"noctavo://app", Nav, Allow},
    {"NOCTAVO://APP/index.html", Nav, Allow},
    // Look-alikes of the app origin.
    {"noctavo://other/index.html", Nav, Refuse},
    {"noctavo://app.example.com/index.html", Nav, Refuse},
    {"noctavo://app@example.com/", Nav, Refuse},
    {"noctavo://example.com@app/", Nav, Refuse},
    {"noctavo://app:8080/index.html", Nav, Refuse},
    {"noctavo:app/index.html", Nav, Refuse},
    {"noctavo:///index.html", Nav, Refuse},
    {"noctavo://app\\@example.com/", Nav, Refuse},
    {"blob:noctavo://app/1f0e", Nav, Refuse},
    // Links the system's handler should get instead of the view.
    {"https://example.com/page?q=1", Nav, External},
    {"http://example.com", Nav, External},
    {"mailto:someone@example.com", Nav, External},
    {"tel:+74951234567", Nav, External},
    // Everything else, including what the opener itself would refuse.
    {"https://", Nav, Refuse},
    {"https://exa mple.com/", Nav, Refuse},
    {"https://example.com/\n", Nav, Refuse},
    {"file:///etc/passwd", Nav, Refuse},
    {"javascript:alert(1)", Nav, Refuse},
    {"data:text/html,<script>1</script>", Nav, Refuse},
    {"about:blank", Nav, Refuse},
    {"ftp://example.com/", Nav, Refuse},
    {"1http://example.com/", Nav, Refuse},
    {"index.html", Nav, Refuse},
    {"", Nav, Refuse},
    // A new window never opens inside the app; external ones still reach the opener.
    {"noctavo://app/index.html", NewWin, Refuse},
    {"https://example.com/", NewWin, External},
    {"mailto:someone@example.com", NewWin, External},
    {"javascript:alert(1)", NewWin, Refuse},
    {"file:///tmp/x.html", NewWin, Refuse},
    {"about:blank", NewWin, Refuse},
};

TEST(NavigationPolicy, DecidesEachAddress) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message()
                     << '"' << c.uri << "\" as " << (c.kind == Nav ? "navigation" : "new window"));
        EXPECT_EQ(decideNavigation(c.uri, c.kind), c.expected);
    }
}

} // namespace
