/*
 * Decides what the web view may load and reports when loading or the web process fails. `attach`
 * connects four signals; policy decisions go through the guard, which sorts responses by whether
 * WebKit can display them and passes navigations and new windows to the core policy, then applies
 * its verdict. The other three handlers keep no state: two write to standard error and one trims
 * the context menu.
 */
#include "navigation_guard.hpp"

#include "core/navigation_policy.hpp"

#include <array>
#include <iostream>

namespace noctavo::app {
namespace {

// There is no default case, so a reason outside these three falls through to the generic text
// after the switch.
const char* describe(WebKitWebProcessTerminationReason reason) {
    switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
        return "crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
        return "exceeded its memory limit";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
        return "was terminated by the host";
    }
    return "ended for an unknown reason";
}

void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer) {
    std::cerr << "noctavo: the web process " << describe(reason) << '\n';
}

gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* failingUri, GError* error, gpointer) {
    // Our own refusals end in this signal too; they were reported when they were decided.
    if (g_error_matches(error, WEBKIT_POLICY_ERROR,
                        WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)) {
        // TRUE ends the signal here, so WebKit does not replace the current page with its stock
        // error page for a load the guard itself stopped.
        return TRUE;
    }
    std::cerr << "noctavo: loading " << (failingUri != nullptr ? failingUri : "(unknown)")
              << " failed: " << (error != nullptr ? error->message : "no reason given") << '\n';
    // FALSE leaves the failure to WebKit's default handling, which shows its error page; the log
    // line is only an addition.
    return FALSE;
}

// Menu entries that would navigate, open windows or save files: none of that may happen
// from inside the app, whatever the page under the pointer is.
constexpr std::array kRemovedMenuActions = {
    WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK,
    WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW,
    WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK,
    WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW,
    WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK,
    WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW,
    WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW,
    WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW,
    WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK,
    WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK,
    WEBKIT_CONTEXT_MENU_ACTION_GO_BACK,
    WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD,
    WEBKIT_CONTEXT_MENU_ACTION_STOP,
    WEBKIT_CONTEXT_MENU_ACTION_RELOAD,
};

gboolean onContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                       gpointer) {
    for (const auto action : kRemovedMenuActions) {
        // The list is fetched again for each action because removing an entry may change its head.
        // The walk goes on after a match, so repeated entries with the same action are removed as
        // well.
        for (GList* item = webkit_context_menu_get_items(menu); item != nullptr;) {
            auto* entry = static_cast<WebKitContextMenuItem*>(item->data);
            // Step on before the removal, which frees the list node `item` would still be pointing
            // at.
            item = item->next;
            if (webkit_context_menu_item_get_stock_action(entry) == action) {
                webkit_context_menu_remove(menu, entry);
            }
        }
    }
    // FALSE lets WebKit show the trimmed menu; TRUE would suppress it altogether.
    return FALSE;
}

} // namespace

void NavigationGuard::attach(WebKitWebView* view) {
    g_signal_connect(view, "decide-policy", G_CALLBACK(&NavigationGuard::onDecidePolicy), this);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(&onWebProcessTerminated), nullptr);
    g_signal_connect(view, "load-failed", G_CALLBACK(&onLoadFailed), nullptr);
    g_signal_connect(view, "context-menu", G_CALLBACK(&onContextMenu), nullptr);
}

// Runs on the GTK main thread.
gboolean NavigationGuard::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                         WebKitPolicyDecisionType type, gpointer self) {
    // Response decisions are a different GObject type and carry no navigation action, so they have
    // to be settled before `decideNavigation` casts the decision.
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        // Only app-origin documents get this far; one WebKit cannot show is never saved.
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        if (webkit_response_policy_decision_is_mime_type_supported(response)) {
            webkit_policy_decision_use(decision);
        } else {
            webkit_policy_decision_ignore(decision);
        }
        return TRUE;
    }
    static_cast<NavigationGuard*>(self)->decideNavigation(decision, type);
    // TRUE tells WebKit the decision has been made, so its default handler does not run; every
    // path before this must therefore have called use or ignore.
    return TRUE;
}

void NavigationGuard::decideNavigation(WebKitPolicyDecision* decision,
                                       WebKitPolicyDecisionType type) {
    auto* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // Copied because the request owns `uri`. A null becomes an empty string, since building a
    // std::string from null is undefined, and the policy still gets to judge it.
    const std::string target = uri != nullptr ? uri : "";
    const auto kind = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION
                          ? NavigationKind::NewWindow
                          : NavigationKind::Navigation;

    switch (noctavo::decideNavigation(target, kind)) {
    case NavigationVerdict::Allow:
        webkit_policy_decision_use(decision);
        return;
    case NavigationVerdict::OpenExternally:
        // The view drops the load before the opener is tried, so a failed launch leaves the
        // current page in place and is only logged.
        webkit_policy_decision_ignore(decision);
        if (auto opened = opener_(target); !opened) {
            std::cerr << "noctavo: could not open " << target << ": " << opened.error().message
                      << '\n';
        }
        return;
    case NavigationVerdict::Refuse:
        webkit_policy_decision_ignore(decision);
        std::cerr << "noctavo: refused to navigate to " << target << '\n';
        return;
    }
}

} // namespace noctavo::app
