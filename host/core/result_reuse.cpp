#include "result_reuse.hpp"

#include "json_writer.hpp"

#include <cstdint>
#include <cstring>
#include <random>
#include <sodium.h>
#include <string_view>
#include <unordered_map>
#include <vector>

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

// What a reply's "rows" holds: a row of the result, written out, or a run of the base's rows.
struct Entry {
    std::size_t row = 0;
    std::ptrdiff_t from = -1;
    std::ptrdiff_t to = -1;
    bool isRun() const { return from >= 0; }
};

std::vector<Entry> wholeEntries(const RowSet& rows) {
    std::vector<Entry> entries(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        entries[i].row = i;
    }
    return entries;
}

struct DigestHash {
    std::size_t operator()(const ResultReuse::Digest& digest) const {
        std::size_t value = 0;
        std::memcpy(&value, digest.bytes.data(), sizeof value);
        return value;
    }
};

// Rows found in `base` become runs {"from", "to"}; the rest are written out. A row is first
// compared with the one at the same place, the common case when a few rows changed in place;
// rows that moved are found through an index of the base built only when first needed.
std::vector<Entry> differenceEntries(const ResultReuse::KeptRows& current,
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

    std::vector<Entry> entries;
    for (std::size_t i = 0; i < current.digests.size(); ++i) {
        const auto at = find(i, current.digests[i]);
        if (at >= 0 && !entries.empty() && entries.back().isRun() && entries.back().to == at) {
            ++entries.back().to;
        } else if (at >= 0) {
            entries.push_back(Entry{0, at, at + 1});
        } else {
            entries.push_back(Entry{i, -1, -1});
        }
    }
    return entries;
}

// Columns of text whose values repeat (a list of notes names a few folders and tag sets
// thousands of times) are sent as a list of their distinct texts, under "texts" in the order of
// the columns (null for a column sent as it is), and each row names its text by its place in that
// list. At 20,000 notes this took the reply from 5.4 to 2.7 MB, which the web view copies twice
// and the page parses once.
struct SharedTexts {
    std::vector<std::unordered_map<std::string_view, std::size_t>> placeOf;
    std::vector<std::vector<std::string_view>> texts;
    bool any = false;
};

std::size_t digitsOf(std::size_t n) {
    std::size_t digits = 1;
    for (; n >= 10; n /= 10) {
        ++digits;
    }
    return digits;
}

SharedTexts sharedTextsOf(const RowSet& rows, const std::vector<Entry>& entries) {
    // Below this many rows written out, or with a quarter saved at most, a column goes as it is.
    constexpr std::size_t kFromRows = ResultReuse::kKeepFromRows;
    // A column whose texts have mostly differed by then is let go without a look at the rest.
    constexpr std::size_t kProbeRows = 256;
    SharedTexts shared;
    std::size_t written = 0;
    for (const auto& entry : entries) {
        written += entry.isRun() ? 0 : 1;
    }
    if (!rows.hasCells() || written < kFromRows) {
        return shared;
    }
    shared.placeOf.resize(rows.columnCount);
    shared.texts.resize(rows.columnCount);
    for (std::size_t column = 0; column < rows.columnCount; ++column) {
        auto& placeOf = shared.placeOf[column];
        auto& texts = shared.texts[column];
        std::size_t plain = 0;
        std::size_t coded = 0;
        std::size_t seen = 0;
        bool worth = true;
        for (const auto& entry : entries) {
            if (entry.isRun()) {
                continue;
            }
            const auto cell = rows.cell(entry.row, column);
            if (cell == "null") {
                continue;
            }
            if (cell.empty() || cell.front() != '"' ||
                (++seen == kProbeRows && texts.size() * 2 > seen)) {
                worth = false;
                break;
            }
            plain += cell.size();
            const auto [at, added] = placeOf.try_emplace(cell, texts.size());
            if (added) {
                texts.push_back(cell);
                coded += cell.size() + 1;
            }
            coded += digitsOf(at->second);
        }
        if (!worth || texts.empty() || coded * 4 > plain * 3) {
            placeOf = {};
            texts = {};
        } else {
            shared.any = true;
        }
    }
    return shared;
}

void appendTexts(std::string& out, const SharedTexts& shared) {
    out.append(R"(,"texts":[)");
    for (std::size_t column = 0; column < shared.texts.size(); ++column) {
        if (column > 0) {
            out.push_back(',');
        }
        const auto& texts = shared.texts[column];
        if (texts.empty()) {
            out.append("null");
            continue;
        }
        out.push_back('[');
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (i > 0) {
                out.push_back(',');
            }
            out.append(texts[i]);
        }
        out.push_back(']');
    }
    out.push_back(']');
}

void appendCell(std::string& out, const RowSet& rows, std::size_t i, std::size_t column,
                const SharedTexts& shared) {
    const auto cell = rows.cell(i, column);
    if (shared.any) {
        const auto& placeOf = shared.placeOf[column];
        if (const auto found = placeOf.find(cell); found != placeOf.end()) {
            json::appendInteger(out, static_cast<std::int64_t>(found->second));
            return;
        }
    }
    out.append(cell);
}

void appendRow(std::string& out, const RowSet& rows, std::size_t i, const SharedTexts& shared) {
    if (!shared.any) {
        out.append(rows.row(i));
        return;
    }
    out.push_back('[');
    for (std::size_t column = 0; column < rows.columnCount; ++column) {
        if (column > 0) {
            out.push_back(',');
        }
        appendCell(out, rows, i, column, shared);
    }
    out.push_back(']');
}

// `,"byColumn":[…]`: one list a column, of its values in row order. The page parses a few long
// lists faster than one short list a row (at 20,000 notes, by a fifth in the web view), and is
// left with fewer to collect afterwards.
void appendColumns(std::string& out, const RowSet& rows, const SharedTexts& shared) {
    out.append(R"(,"byColumn":[)");
    for (std::size_t column = 0; column < rows.columnCount; ++column) {
        out.append(column == 0 ? "[" : ",[");
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (i > 0) {
                out.push_back(',');
            }
            appendCell(out, rows, i, column, shared);
        }
        out.push_back(']');
    }
    out.push_back(']');
}

enum class Form { Whole, Difference };

// `,"texts":[…]` where columns are shared, then the rows: `,"rows":[…]`, or by column where a
// result goes whole and has many rows. A difference always goes by rows, even one in which every
// row changed: the page reads runs, and a "base", only from rows.
void appendRows(std::string& out, const RowSet& rows, const std::vector<Entry>& entries,
                Form form) {
    const SharedTexts shared = sharedTextsOf(rows, entries);
    if (shared.any) {
        appendTexts(out, shared);
    }
    if (form == Form::Whole && rows.hasCells() && rows.size() >= ResultReuse::kKeepFromRows) {
        appendColumns(out, rows, shared);
        return;
    }
    out.append(R"(,"rows":[)");
    bool first = true;
    for (const auto& entry : entries) {
        if (!first) {
            out.push_back(',');
        }
        first = false;
        if (!entry.isRun()) {
            appendRow(out, rows, entry.row, shared);
            continue;
        }
        out.append(R"({"from":)");
        json::appendInteger(out, entry.from);
        out.append(R"(,"to":)");
        json::appendInteger(out, entry.to);
        out.push_back('}');
    }
    out.push_back(']');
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
        appendRows(out, rows, wholeEntries(rows), Form::Whole);
        out.push_back('}');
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
        appendRows(out, rows, differenceEntries(*current, *previous), Form::Difference);
    } else {
        appendRows(out, rows, wholeEntries(rows), Form::Whole);
    }
    out.push_back('}');
    return out;
}

// An empty prefix matches every key and so clears the list.
void ResultReuse::forget(std::string_view keyPrefix) {
    std::lock_guard lock(mutex_);
    std::erase_if(kept_, [&](const Kept& kept) { return kept.key.starts_with(keyPrefix); });
}

} // namespace noctavo
