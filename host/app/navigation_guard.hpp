#pragma once

#include "core/result.hpp"

#include <functional>
#include <string>
#include <webkit2/webkit2.h>

namespace noctavo::app {

using UrlOpener = std::function<Result<void>(const std::string& url)>;

// Keeps the view on the app origin: the reply channel trusts whatever page is shown, so a
// link may leave only through the system's handler. Also reports the web process dying and
// loads failing, which would otherwise leave a silent blank window.
class NavigationGuard {
  public:
    explicit NavigationGuard(UrlOpener opener) : opener_(std::move(opener)) {}
    NavigationGuard(const NavigationGuard&) = delete;
    NavigationGuard& operator=(const NavigationGuard&) = delete;

    // The guard must outlive `view`.
    void attach(WebKitWebView* view);

  private:
    static gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
    void decideNavigation(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type);

    // Touched only on the GTK main thread.
    UrlOpener opener_;
};

} // namespace noctavo::app
