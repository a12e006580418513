/*
 * Appends JSON strings and numbers to the caller's buffer, so a reply grows in one string without
 * temporaries. The string writer looks for bytes that need escaping or are not valid UTF-8 and
 * copies the stretches between them in bulk. A test on eight bytes at once skips clean blocks, and
 * a byte loop handles the rest.
 */
#include "json_writer.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace noctavo::json {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence starting at `p`, or 0 when it is malformed
// (overlong forms, surrogates and values past U+10FFFF included).
std::size_t utf8SequenceLength(const unsigned char* p, std::size_t available) {
    const unsigned char lead = p[0];
    std::size_t length = 0;
    std::uint32_t min = 0;
    std::uint32_t codePoint = 0;
    // Leads 0xC0 and 0xC1 could only start overlong forms, 0x80 to 0xBF are continuation bytes,
    // and those above 0xF4 would pass U+10FFFF; all of them end in the last branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // Must precede the loop, which would otherwise read past the end when the text stops inside a
    // character.
    if (available < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (p[i] & 0x3F);
    }
    // E0 80 80 decodes to 0, below the 0x800 minimum for three bytes, and ED A0 80 decodes to the
    // surrogate 0xD800; both are refused.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// memcpy permits any alignment. Byte order does not matter, because callers only ask whether some
// byte matches.
std::uint64_t loadWord(const unsigned char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Non-zero when one of the eight bytes is a control character, a quote or a backslash.
// Bytes of multi-byte characters never match, so text in any script passes.
std::uint64_t escapeBytes(std::uint64_t word) {
    // XOR with a repeated character turns matching bytes into zero, and subtracting one from zero
    // sets the high bit: 0x22 ^ 0x22 = 0, then 0xFF. A borrow may also flag the byte above a
    // match, so the result answers only whether there is one, not where.
    auto hasZeroByte = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
    // The last term finds bytes below 0x20 the same way: 0x1F - 0x20 gives 0xFF. ~word drops bytes
    // whose high bit was already set.
    return hasZeroByte(word ^ (kOnes * '"')) | hasZeroByte(word ^ (kOnes * '\\')) |
           ((word - kOnes * 0x20) & ~word & kHighs);
}

void appendEscape(std::string& out, unsigned char c, const char* hex) {
    switch (c) {
    case '"':
        out.append("\\\"");
        break;
    case '\\':
        out.append("\\\\");
        break;
    case '\n':
        out.append("\\n");
        break;
    case '\r':
        out.append("\\r");
        break;
    case '\t':
        out.append("\\t");
        break;
    case '\b':
        out.append("\\b");
        break;
    case '\f':
        out.append("\\f");
        break;
    default:
        out.append("\\u00");
        out.push_back(hex[c >> 4]);
        out.push_back(hex[c & 0xF]);
        break;
    }
}

} // namespace

void appendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t runStart = 0; // start of the bytes not yet copied to `out`
    std::size_t i = 0;
    // Does not move `runStart`; the caller sets it past the byte it replaced.
    auto flush = [&](std::size_t end) { out.append(text.data() + runStart, end - runStart); };
    while (i < size) {
        // Eight bytes at a time: with nothing to escape, only multi-byte characters need a
        // look, and a block of plain ASCII is skipped whole.
        if (i + 8 <= size) {
            const std::uint64_t word = loadWord(bytes + i);
            if (escapeBytes(word) == 0) {
                if ((word & kHighs) == 0) {
                    i += 8;
                    continue;
                }
                // A character may straddle the block end, so sequences are checked against the
                // whole text and `i` may land beyond `blockEnd`, on the next character boundary.
                const std::size_t blockEnd = i + 8;
                while (i < blockEnd) {
                    const unsigned char c = bytes[i];
                    if (c < 0x80) {
                        ++i;
                    } else if (c >= 0xC2 && c <= 0xDF && i + 1 < size &&
                               (bytes[i + 1] & 0xC0) == 0x80) {
                        i += 2;
                    } else if (const std::size_t length = utf8SequenceLength(bytes + i, size - i)) {
                        i += length;
                    } else {
                        break;
                    }
                }
                // Otherwise `i` rests on a malformed byte, and the byte loop below resumes exactly
                // there.
                if (i >= blockEnd) {
                    continue;
                }
            }
        }
        // Byte by byte to the end of this block: escapes and malformed sequences.
        const std::size_t blockEnd = std::min(i + 8, size);
        while (i < blockEnd) {
            const unsigned char c = bytes[i];
            if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
                ++i;
                continue;
            }
            if (c >= 0xC2 && c <= 0xDF && i + 1 < size && (bytes[i + 1] & 0xC0) == 0x80) {
                i += 2;
                continue;
            }
            if (c >= 0x80) {
                if (const std::size_t length = utf8SequenceLength(bytes + i, size - i)) {
                    i += length;
                    continue;
                }
                flush(i);
                out.append(kReplacement);
            } else {
                flush(i);
                appendEscape(out, c, kHex);
            }
            // Only one byte is consumed, so each bad byte gets its own replacement and a valid
            // byte after it survives: E2 28 A1 becomes U+FFFD, "(", U+FFFD.
            ++i;
            runStart = i;
        }
    }
    flush(size);
    out.push_back('"');
}

void appendInteger(std::string& out, std::int64_t value) {
    // The longest value, the minimum with its sign, takes 20 characters, so the conversion cannot
    // run out of room.
    std::array<char, 24> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), end);
}

void appendNumber(std::string& out, double value) {
    // JSON has no NaN or infinity, and to_chars would write them as bare words.
    if (!std::isfinite(value)) {
        out.append("null");
        return;
    }
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), end);
}

} // namespace noctavo::json
