#include "result_reuse.hpp"

#include "json_writer.hpp"

#include <cstring>
#include <random>
#include <sodium.h>
#include <string_view>
#include <unordered_map>

namespace noctavo {
namespace {

std::string randomPrefix() {
    std::random_device random;
    const std::uint64_t bits = (std::uint64_t{random()} << 32) | random();
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string prefix;
    for (int shift = 60; shift >= 0; shift -= 4) {
        prefix.push_back(kDigits[(bits >> shift) & 0xF]);
    }
    prefix.push_back('-');
    return prefix;
}

void appendWhole(std::string& out, const RowSet& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            out.push_back(',');
        }
        out.append(rows.row(i));
    }
}

struct DigestHash {
    std::size_t operator()(const ResultReuse::Digest& digest) const {
        std::size_t value = 0;
        std::memcpy(&value, digest.bytes.data(), sizeof value);
        return value;
    }
};

// Rows found in `base` are written as runs {"from", "to"}; the rest as themselves. A row is first
// compared with the one at the same place, the common case when a few rows changed in place;
// rows that moved are found through an index of the base built only when first needed.
void appendDifference(std::string& out, const RowSet& rows, const ResultReuse::KeptRows& current,
                      const ResultReuse::KeptRows& base) {
    const auto& baseDigests = base.digests;
    std::unordered_map<ResultReuse::Digest, std::size_t, DigestHash> where;
    auto find = [&](std::size_t i, const ResultReuse::Digest& row) -> std::ptrdiff_t {
        if (i < baseDigests.size() && baseDigests[i] == row) {
            return static_cast<std::ptrdiff_t>(i);
        }
        if (where.empty()) {
            where.reserve(baseDigests.size());
            for (std::size_t b = 0; b < baseDigests.size(); ++b) {
                where.emplace(baseDigests[b], b); // the first of equal rows serves for all
            }
        }
        const auto found = where.find(row);
        return found == where.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
    };

    bool first = true;
    auto separate = [&] {
        if (!first) {
            out.push_back(',');
        }
        first = false;
    };
    std::ptrdiff_t runFrom = -1;
    std::ptrdiff_t runTo = -1;
    auto closeRun = [&] {
        if (runFrom < 0) {
            return;
        }
        separate();
        out.append(R"({"from":)");
        json::appendInteger(out, runFrom);
        out.append(R"(,"to":)");
        json::appendInteger(out, runTo);
        out.push_back('}');
        runFrom = -1;
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto at = find(i, current.digests[i]);
        if (at >= 0 && at == runTo && runFrom >= 0) {
            ++runTo;
        } else if (at >= 0) {
            closeRun();
            runFrom = at;
            runTo = at + 1;
        } else {
            closeRun();
            separate();
            out.append(rows.row(i));
        }
    }
    closeRun();
}

} // namespace

ResultReuse::ResultReuse() : tokenPrefix_(randomPrefix()) {
    canDigest_ = sodium_init() >= 0;
    if (canDigest_) {
        randombytes_buf(digestKey_.data(), digestKey_.size());
    }
}

ResultReuse::KeptRows ResultReuse::digestsOf(const RowSet& rows) const {
    static_assert(sizeof(Digest::bytes) == crypto_shorthash_siphashx24_BYTES);
    static_assert(std::tuple_size_v<decltype(digestKey_)> == crypto_shorthash_siphashx24_KEYBYTES);
    KeptRows kept{rows.columns, std::vector<Digest>(rows.size())};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto row = rows.row(i);
        crypto_shorthash_siphashx24(kept.digests[i].bytes.data(),
                                    reinterpret_cast<const unsigned char*>(row.data()), row.size(),
                                    digestKey_.data());
    }
    return kept;
}

std::string ResultReuse::reply(const std::string& key, std::string_view base, RowSet rows) {
    std::string out;
    if (rows.text.size() < kKeepFrom || rows.size() < kKeepFromRows || !canDigest_) {
        {
            std::lock_guard lock(mutex_);
            std::erase_if(kept_, [&](const Kept& kept) { return kept.key == key; });
        }
        out.reserve(rows.columns.size() + rows.text.size() + rows.size() + 32);
        out.append(R"({"columns":)");
        out.append(rows.columns);
        out.append(R"(,"rows":[)");
        appendWhole(out, rows);
        out.append("]}");
        return out;
    }

    auto current = std::make_shared<const KeptRows>(digestsOf(rows));
    std::shared_ptr<const KeptRows> previous;
    std::string token;
    {
        std::lock_guard lock(mutex_);
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            if (it->key == key) {
                // Rows are compared as arrays of values, which mean the same only under the
                // same column names.
                if (!base.empty() && it->token == base && it->rows->columns == current->columns) {
                    previous = it->rows;
                }
                kept_.erase(it);
                break;
            }
        }
        token = tokenPrefix_ + std::to_string(++issued_);
        kept_.push_front(Kept{key, token, current});
        if (kept_.size() > kKeptResults) {
            kept_.pop_back();
        }
    }

    out.reserve(rows.columns.size() + (previous ? 0 : rows.text.size() + rows.size()) + 96);
    out.append(R"({"token":)");
    json::appendString(out, token);
    out.append(R"(,"columns":)");
    out.append(rows.columns);
    if (previous) {
        out.append(R"(,"base":)");
        json::appendString(out, base);
        out.append(R"(,"rows":[)");
        appendDifference(out, rows, *current, *previous);
    } else {
        out.append(R"(,"rows":[)");
        appendWhole(out, rows);
    }
    out.append("]}");
    return out;
}

void ResultReuse::forget(std::string_view keyPrefix) {
    std::lock_guard lock(mutex_);
    std::erase_if(kept_, [&](const Kept& kept) { return kept.key.starts_with(keyPrefix); });
}

} // namespace noctavo
