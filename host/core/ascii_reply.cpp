#include "ascii_reply.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace noctavo::json {
namespace {

constexpr std::size_t kEscapeBytes = 6; // \uXXXX

void appendEscape(std::string& out, std::uint32_t unit) {
    static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                  '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += kHex[(unit >> static_cast<unsigned>(shift)) & 0xFU];
    }
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0U) == 0x80U;
}

// A list reply is megabytes of ASCII with a few letters here and there: both passes below
// step over plain text eight bytes at a time, which made them several times faster.
constexpr std::size_t kWord = sizeof(std::uint64_t);

bool wordIsAscii(std::string_view text, std::size_t at) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, kWord);
    return (word & 0x8080808080808080ULL) == 0;
}

// The end of the run of ASCII that starts at `at`.
std::size_t asciiRunEnd(std::string_view text, std::size_t at) {
    while (at + kWord <= text.size() && wordIsAscii(text, at)) {
        at += kWord;
    }
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80U) {
        ++at;
    }
    return at;
}

} // namespace

std::optional<std::string> asciiEscapedIfSmaller(std::string_view json) {
    // Sizes of the page's copy: two bytes per UTF-16 unit as it stands, one per byte escaped.
    std::size_t units = 0;
    std::size_t escaped = 0;
    std::size_t nextCheck = 0;
    for (std::size_t at = 0; at < json.size(); ++at) {
        // Text that is mostly Cyrillic is given up on early: even if all the rest were ASCII,
        // which adds one byte escaped and two as it stands, escaping could no longer pay.
        if (at >= nextCheck) {
            if (escaped >= 2 * units + (json.size() - at)) {
                return std::nullopt;
            }
            nextCheck = at + 0x1000U;
        }
        if (at + kWord <= json.size() && wordIsAscii(json, at)) {
            units += kWord;
            escaped += kWord;
            at += kWord - 1;
            continue;
        }
        const auto byte = static_cast<unsigned char>(json[at]);
        if (byte < 0x80U) {
            ++units;
            ++escaped;
        } else if (byte >= 0xF0U) {
            units += 2;
            escaped += 2 * kEscapeBytes;
        } else if (byte >= 0xC0U) {
            ++units;
            escaped += kEscapeBytes;
        }
    }
    if (escaped == units || escaped >= 2 * units) {
        return std::nullopt;
    }

    std::string out;
    out.reserve(escaped);
    for (std::size_t at = 0; at < json.size();) {
        const auto lead = static_cast<unsigned char>(json[at]);
        if (lead < 0x80U) {
            const std::size_t end = asciiRunEnd(json, at);
            out.append(json.substr(at, end - at));
            at = end;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t point = 0;
        if (lead >= 0xC2U && lead <= 0xDFU) {
            length = 2;
            point = lead & 0x1FU;
        } else if (lead >= 0xE0U && lead <= 0xEFU) {
            length = 3;
            point = lead & 0x0FU;
        } else if (lead >= 0xF0U && lead <= 0xF4U) {
            length = 4;
            point = lead & 0x07U;
        } else {
            return std::nullopt;
        }
        if (at + length > json.size()) {
            return std::nullopt;
        }
        for (std::size_t next = 1; next < length; ++next) {
            const auto byte = static_cast<unsigned char>(json[at + next]);
            if (!isContinuation(byte)) {
                return std::nullopt;
            }
            point = (point << 6U) | (byte & 0x3FU);
        }
        const bool overlong = (length == 3 && point < 0x800U) || (length == 4 && point < 0x10000U);
        const bool surrogate = point >= 0xD800U && point <= 0xDFFFU;
        if (overlong || surrogate || point > 0x10FFFFU) {
            return std::nullopt;
        }
        if (point < 0x10000U) {
            appendEscape(out, point);
        } else {
            const std::uint32_t offset = point - 0x10000U;
            appendEscape(out, 0xD800U + (offset >> 10U));
            appendEscape(out, 0xDC00U + (offset & 0x3FFU));
        }
        at += length;
    }
    return out;
}

} // namespace noctavo::json
