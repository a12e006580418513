#pragma once

#include "result.hpp"

#include <string>
#include <string_view>

namespace noctavo {

// Checks an Ed25519 (RFC 8032) signature over `message`. Both the key and the signature
// are Base64 texts (standard alphabet, padded); white space around them is ignored. The
// errors are the updater's texts, in the order of the checks.
Result<void> verifyEd25519(std::string_view publicKeyBase64, std::string_view message,
                           std::string_view signatureBase64);

// The bytes an update's signature covers: the version text, one line feed, the file.
// The downloader appends the file after this prefix, so the verified buffer is the one
// whose tail is written to disk.
std::string signedMessagePrefix(std::string_view version);

} // namespace noctavo
