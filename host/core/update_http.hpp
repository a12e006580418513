#pragma once

#include "result.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace noctavo {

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

// GETs `url` and appends the body to `out`; on failure `kind` tells where it failed. The
// platform's client (platform/http_client.hpp) is the one the program uses.
using HttpGet = std::function<Result<void>(std::string_view url, const HttpLimits& limits,
                                           std::string& out, HttpFailure& kind)>;

} // namespace noctavo
