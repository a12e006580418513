#pragma once

#include <webkit2/webkit2.h>

namespace noctavo::app {

// Lends the main view to a WebDriver session when the window was started with --automation.
// The session gets the one view the user would see, with its scheme, navigation lock, content
// policy and reply channel untouched; it is never given a second view or window.
class AutomationBridge {
  public:
    AutomationBridge() = default;
    ~AutomationBridge();
    AutomationBridge(const AutomationBridge&) = delete;
    AutomationBridge& operator=(const AutomationBridge&) = delete;

    // `view` must have been built with "is-controlled-by-automation" set, on `context`.
    void install(WebKitWebContext* context, WebKitWebView* view);

  private:
    static void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session,
                                    gpointer self);
    static WebKitWebView* onCreateWebView(WebKitAutomationSession*, gpointer self);

    // Cleared by GObject when the window destroys the view.
    WebKitWebView* view_ = nullptr;
    bool lent_ = false;
};

} // namespace noctavo::app
