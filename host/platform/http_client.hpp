#pragma once

#include "core/update_http.hpp"

namespace noctavo::platform {

// GETs `url`, following redirects, and appends the body to `out`; on failure `kind` tells
// where it failed. Update traffic goes over https, plain http only to this machine (a test
// server), which no one on the network can tamper with: decided by a URL parser, not by
// prefix, for the address and for every redirect.
Result<void> httpGet(std::string_view url, const HttpLimits& limits, std::string& out,
                     HttpFailure& kind);

} // namespace noctavo::platform
