#pragma once

#include "result.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace noctavo {

// Update traffic goes over https; plain http only to this machine (a test server), which
// no one on the network can tamper with. Decided by a URL parser, not by prefix.
Result<void> checkUpdateAddress(std::string_view url);

struct HttpLimits {
    long connectSeconds = 10;
    // Longest wait for any incoming data once connected.
    long idleSeconds = 60;
    // Reading stops here; what came so far is kept, so an oversized file fails its check.
    std::size_t capBytes = 314'572'800;
};

enum class HttpFailure {
    // No connection, a refused request or an HTTP status of 400 or above.
    Request,
    // The response started but its body could not be read to its end.
    Body,
};

// GETs `url` following redirects (to https, or to loopback http when the address itself
// is one) and appends the body to `out`. On failure `kind` tells where it failed.
Result<void> httpGet(std::string_view url, const HttpLimits& limits, std::string& out,
                     HttpFailure& kind);

} // namespace noctavo
