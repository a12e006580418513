#pragma once

#include <string_view>

namespace noctavo {

// The page is trusted only while it is our own document: the reply channel cannot tell who
// posted a message, so the web view must never show anything but the app origin.
inline constexpr std::string_view kAppScheme = "noctavo";
inline constexpr std::string_view kAppHost = "app";
inline constexpr std::string_view kAppStartUri = "noctavo://app/index.html";
// The start page's path among the embedded files.
inline constexpr std::string_view kAppStartPath = "/index.html";

enum class NavigationKind {
    Navigation, // the view itself (or one of its frames) would load the address
    NewWindow,  // the page asked for another window (target=_blank, window.open)
};

enum class NavigationVerdict {
    Allow,
    OpenExternally, // hand to the system's default handler, never load in the view
    Refuse,
};

// Whether `uri` belongs to the app origin, noctavo://app.
bool isAppUri(std::string_view uri);

NavigationVerdict decideNavigation(std::string_view uri, NavigationKind kind);

} // namespace noctavo
