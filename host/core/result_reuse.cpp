/*
 * Writes query rows as JSON, either whole or as a difference from an earlier result the page names
 * by token. Each large result goes to the front of a short list under a fresh token, replacing the
 * one kept for the same key. The mutex covers only the list and the counter; the text is built
 * outside it from shared, immutable row sets, so an entry dropped meanwhile stays readable.
 */
#include "result_reuse.hpp"

#include "json_writer.hpp"

#include <random>
#include <string_view>
#include <unordered_map>

namespace noctavo {
namespace {

std::string randomPrefix() {
    std::random_device random;
    const std::uint64_t bits = (std::uint64_t{random()} << 32) | random();
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string prefix;
    // Sixteen hex digits, leading zeros kept; the dash then sets them apart from the counter.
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

// Rows found in `base` are written as runs {"from", "to"}; the rest as themselves. A row is first
// compared with the one at the same place, the common case when a few rows changed in place;
// rows that moved are found through an index of the base built only when first needed.
void appendDifference(std::string& out, const RowSet& rows, const RowSet& base) {
    // The keys are views into `base`, which must stay alive and unchanged while the index is in
    // use.
    std::unordered_map<std::string_view, std::size_t> where;
    auto find = [&](std::size_t i, std::string_view row) -> std::ptrdiff_t {
        if (i < base.size() && base.row(i) == row) {
            return static_cast<std::ptrdiff_t>(i);
        }
        // Emptiness doubles as "not built yet", so a result whose rows all stayed in place never
        // pays for the index.
        if (where.empty()) {
            where.reserve(base.size());
            for (std::size_t b = 0; b < base.size(); ++b) {
                where.emplace(base.row(b), b); // the first of equal rows serves for all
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
    // The open run is half-open, and a negative `runFrom` means there is none. `runTo` keeps its
    // old value after a close, so it must not be tested alone.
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
        const auto row = rows.row(i);
        const auto at = find(i, row);
        // With base A B C D and rows A B X D, the first two extend one run to {"from":0,"to":2}, X
        // closes it and is written itself, and D opens {"from":3,"to":4}.
        if (at >= 0 && at == runTo && runFrom >= 0) {
            ++runTo;
        } else if (at >= 0) {
            closeRun();
            runFrom = at;
            runTo = at + 1;
        } else {
            closeRun();
            separate();
            out.append(row);
        }
    }
    // Without this, a run reaching the last row would be lost.
    closeRun();
}

} // namespace

ResultReuse::ResultReuse() : tokenPrefix_(randomPrefix()) {}

std::string ResultReuse::reply(const std::string& key, std::string_view base, RowSet rows) {
    std::string out;
    // Either limit is enough to send the rows whole. The kept entry goes too, since it would no
    // longer be the statement's last result.
    if (rows.text.size() < kKeepFrom || rows.size() < kKeepFromRows) {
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

    // `rows` is moved from here on; use `current`. Shared ownership lets the text be built after
    // the lock is released.
    auto current = std::make_shared<const RowSet>(std::move(rows));
    std::shared_ptr<const RowSet> previous;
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
                // A key has at most one entry, so the search ends here, which also avoids stepping
                // an erased iterator. `previous` keeps the old rows alive; with a stale token it
                // stays null and the reply is whole.
                kept_.erase(it);
                break;
            }
        }
        // Counted under the lock, so two concurrent replies cannot issue the same token.
        token = tokenPrefix_ + std::to_string(++issued_);
        kept_.push_front(Kept{key, token, current});
        if (kept_.size() > kKeptResults) {
            kept_.pop_back();
        }
    }

    // The size of a difference is not known in advance, so only its fixed parts are reserved.
    out.reserve(current->columns.size() + (previous ? 0 : current->text.size() + current->size()) +
                96);
    out.append(R"({"token":)");
    json::appendString(out, token);
    out.append(R"(,"columns":)");
    out.append(current->columns);
    if (previous) {
        out.append(R"(,"base":)");
        // Echoes the token so the page knows which copy the run positions refer to.
        json::appendString(out, base);
        out.append(R"(,"rows":[)");
        appendDifference(out, *current, *previous);
    } else {
        out.append(R"(,"rows":[)");
        appendWhole(out, *current);
    }
    out.append("]}");
    return out;
}

// An empty prefix matches every key and so clears the list.
void ResultReuse::forget(std::string_view keyPrefix) {
    std::lock_guard lock(mutex_);
    std::erase_if(kept_, [&](const Kept& kept) { return kept.key.starts_with(keyPrefix); });
}

} // namespace noctavo
