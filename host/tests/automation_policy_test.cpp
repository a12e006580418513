#include "core/automation_policy.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string_view>

namespace {

using noctavo::checkAutomationServerAddress;

TEST(AutomationPolicy, TakesLoopbackAddressesOnly) {
    const struct {
        std::optional<std::string_view> address;
        bool allowed;
    } cases[] = {
        // What WebKitWebDriver sets, and the other spellings of loopback WebKit can listen on.
        {"127.0.0.1:38667", true},
        {"127.1.2.3:1", true},
        {"[::1]:65535", true},
        // Not set at all: nothing would drive the window.
        {std::nullopt, false},
        // Other machines, every interface, names that a resolver decides.
        {"0.0.0.0:4444", false},
        {"192.168.1.10:4444", false},
        {"128.0.0.1:4444", false},
        {"localhost:4444", false},
        {"[::]:4444", false},
        {"[::ffff:127.0.0.1]:4444", false},
        // Look-alikes of 127.0.0.1.
        {"127.0.0.1.example.com:4444", false},
        {"127.0.0:4444", false},
        {"127.0.0.256:4444", false},
        {"127.0.0.01:4444", false},
        {"127..0.1:4444", false},
        {" 127.0.0.1:4444", false},
        // Ports.
        {"127.0.0.1", false},
        {"127.0.0.1:", false},
        {"127.0.0.1:0", false},
        {"127.0.0.1:65536", false},
        {"127.0.0.1:+80", false},
        {"127.0.0.1:080", false},
        {"127.0.0.1:80 ", false},
        {"", false},
    };
    for (const auto& [address, allowed] : cases) {
        SCOPED_TRACE(address.value_or("(unset)"));
        const auto checked = checkAutomationServerAddress(address);
        EXPECT_EQ(checked.ok(), allowed);
        if (!checked) {
            EXPECT_NE(checked.error().message.find("WEBKIT_INSPECTOR_SERVER"), std::string::npos);
        }
    }
}

} // namespace
