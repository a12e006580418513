#pragma once

#include "result.hpp"

#include <string>
#include <string_view>

namespace noctavo {

// Decides whether an address may be handed to the system's default handler: only http,
// https, mailto and tel, decided by parsing the address, never by prefix matching.
// Returns the address to open, or an error naming the refused address.
Result<std::string> checkOpenableUrl(std::string_view url);

} // namespace noctavo
