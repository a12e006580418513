#pragma once

#include "core/update_http.hpp"

namespace noctavo::platform {

// Update traffic goes over https; plain http only to this machine (a test server), which
// no one on the network can tamper with. Decided by a URL parser, not by prefix, for the
// address and for every redirect.
Result<void> checkUpdateAddress(std::string_view url);

// GETs `url` following redirects that pass the check above and appends the body to `out`.
// On failure `kind` tells where it failed.
Result<void> httpGet(std::string_view url, const HttpLimits& limits, std::string& out,
                     HttpFailure& kind);

} // namespace noctavo::platform
