/*
 * Verifies Ed25519 signatures with libsodium and builds the text that precedes the file in the
 * signed message. verifyEd25519 checks the library, then the key, then the signature, and stops at
 * the first failure. Decoded lengths are checked before libsodium gets the raw pointers, because
 * it reads a fixed number of bytes from each.
 */
#include "update_signature.hpp"

#include <sodium.h>
#include <vector>

namespace noctavo {
namespace {

std::string_view trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

Result<std::vector<unsigned char>> decodeBase64(std::string_view text, const char* what) {
    // Four characters hold three bytes, and the extra three cover a partial last group. A
    // 44-character key gets 36 bytes of room and is then cut to its real 32.
    std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    // No characters are ignored, so white space inside the text ends the decoding. Given an end
    // pointer, libsodium does not report leftover text as an error, hence the comparison of end
    // with the end of the input.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                          &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        return fail(std::string("Некорректный Base64 в ") + what);
    }
    bytes.resize(length);
    return bytes;
}

} // namespace

// For "1.2.3" this gives six bytes. A signature made for one version therefore does not match the
// same file offered under another.
std::string signedMessagePrefix(std::string_view version) {
    std::string prefix(version);
    prefix.push_back('\n');
    return prefix;
}

Result<void> verifyEd25519(std::string_view publicKeyBase64, std::string_view message,
                           std::string_view signatureBase64) {
    // libsodium returns 1 when it is already initialised, so only a negative result is a failure
    // and repeated calls are fine.
    if (sodium_init() < 0) {
        return fail("libsodium не инициализирован");
    }
    auto key = decodeBase64(trim(publicKeyBase64), "открытом ключе обновлений");
    // This length test is skipped when decoding failed, so that the decoding error itself is
    // returned just below.
    if (key && key.value().size() != crypto_sign_PUBLICKEYBYTES) {
        return fail("Повреждён открытый ключ обновлений");
    }
    if (!key) {
        return key.error();
    }
    // A point of small order or off the curve would accept forged signatures.
    if (crypto_core_ed25519_is_valid_point(key.value().data()) != 1) {
        return fail("Открытый ключ обновлений не является ключом Ed25519");
    }
    auto signature = decodeBase64(trim(signatureBase64), "подписи обновления");
    if (!signature) {
        return signature.error();
    }
    if (signature.value().size() != crypto_sign_BYTES) {
        return fail("Некорректная подпись обновления");
    }
    if (crypto_sign_verify_detached(signature.value().data(),
                                    reinterpret_cast<const unsigned char*>(message.data()),
                                    message.size(), key.value().data()) != 0) {
        return fail("Подпись обновления не совпала — файл не от автора приложения или повреждён");
    }
    return {};
}

} // namespace noctavo
