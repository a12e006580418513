/*
 * Holds three compile-time text constants, inline so that all includers share one definition.
 */
#pragma once

#include <string_view>

namespace noctavo {

inline constexpr std::string_view kProductName = "Noctavo";
inline constexpr std::string_view kAppVersion = "0.5.0";
inline constexpr std::string_view kAppIdentifier = "app.noctavo.desktop";

} // namespace noctavo
