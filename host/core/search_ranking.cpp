#include "search_ranking.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <vector>

namespace noctavo {
namespace {

constexpr const char* kFunctionName = "bm25_order";
// bm25's own constants: the index's ranking and this one must agree to the last bit.
constexpr double kK1 = 1.2;
constexpr double kB = 0.75;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// The index's name is spliced into the statement that reads its sizes, so only a plain
// identifier is taken.
bool isPlainIdentifier(std::string_view name) {
    if (name.empty() || name.size() > 128) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0)) {
            return false;
        }
    }
    return true;
}

// SQLite's variable-length integer: seven bits a byte while the high bit says more follow,
// then all eight bits of a ninth. Returns the bytes read, or 0 for a number cut short.
std::size_t readVarint(const unsigned char* at, const unsigned char* end, std::uint64_t& value) {
    value = 0;
    for (std::size_t i = 0; at + i < end; ++i) {
        const unsigned char byte = at[i];
        if (i == 8) {
            value = (value << 8) | byte;
            return 9;
        }
        value = (value << 7) | (byte & 0x7fU);
        if ((byte & 0x80U) == 0) {
            return i + 1;
        }
    }
    return 0;
}

struct RowLength {
    sqlite3_int64 rowid;
    double tokens;
};

// The length in tokens of every row of one index, as its size table holds them (one count per
// column), for one state of the database.
class RowLengths {
  public:
    // Reads the size table again unless the database is as it was at the last read.
    int refresh(sqlite3* db, const std::string& index) {
        unsigned int version = 0;
        const bool versioned =
            sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &version) == SQLITE_OK;
        const sqlite3_int64 changes = sqlite3_total_changes64(db);
        if (filled_ && versioned && index == index_ && version == version_ && changes == changes_) {
            return SQLITE_OK;
        }
        filled_ = false;
        rows_.clear();
        const std::string sql = "SELECT id, sz FROM \"" + index + "_docsize\" ORDER BY id";
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr);
        Statement statement(raw);
        if (rc != SQLITE_OK) {
            return rc;
        }
        while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
            const auto* bytes =
                static_cast<const unsigned char*>(sqlite3_column_blob(statement.get(), 1));
            const int size = sqlite3_column_bytes(statement.get(), 1);
            const unsigned char* end = size > 0 ? bytes + size : bytes;
            std::uint64_t total = 0;
            for (const unsigned char* at = bytes; at != end;) {
                std::uint64_t count = 0;
                const std::size_t read = readVarint(at, end, count);
                if (read == 0) {
                    rows_.clear();
                    return SQLITE_CORRUPT;
                }
                total += count;
                at += read;
            }
            rows_.push_back({sqlite3_column_int64(statement.get(), 0), static_cast<double>(total)});
        }
        if (rc != SQLITE_DONE) {
            rows_.clear();
            return rc;
        }
        index_ = index;
        version_ = version;
        changes_ = changes;
        filled_ = versioned;
        next_ = 0;
        return SQLITE_OK;
    }

    std::size_t size() const { return rows_.size(); }

    // Matches come in the order of their row numbers, so the row after the last one found is
    // tried before a search.
    const RowLength* find(sqlite3_int64 rowid) {
        if (next_ < rows_.size() && rows_[next_].rowid == rowid) {
            return &rows_[next_++];
        }
        const auto found =
            std::lower_bound(rows_.begin(), rows_.end(), rowid,
                             [](const RowLength& row, sqlite3_int64 id) { return row.rowid < id; });
        if (found == rows_.end() || found->rowid != rowid) {
            return nullptr;
        }
        next_ = static_cast<std::size_t>(found - rows_.begin()) + 1;
        return &*found;
    }

  private:
    std::string index_;
    unsigned int version_ = 0;
    sqlite3_int64 changes_ = -1;
    bool filled_ = false;
    std::size_t next_ = 0;
    std::vector<RowLength> rows_;
};

// What one query computes once: the phrases' weights and the average row length.
struct QueryRanking {
    // Empty for a query of one phrase, whose weight cannot change the order.
    std::vector<double> weights;
    std::vector<double> frequencies;
    double averageLength = 0;
    // Null when the sizes could not be read: each row's length is then asked of the index.
    RowLengths* lengths = nullptr;
};

int countRow(const Fts5ExtensionApi*, Fts5Context*, void* count) {
    ++*static_cast<sqlite3_int64*>(count);
    return SQLITE_OK;
}

int prepareQuery(const Fts5ExtensionApi* api, Fts5Context* fts, QueryRanking& query) {
    const int phrases = api->xPhraseCount(fts);
    query.frequencies.assign(static_cast<std::size_t>(phrases), 0.0);
    sqlite3_int64 rows = 0;
    sqlite3_int64 tokens = 0;
    int rc = api->xRowCount(fts, &rows);
    if (rc == SQLITE_OK) {
        rc = api->xColumnTotalSize(fts, -1, &tokens);
    }
    if (rc != SQLITE_OK) {
        return rc;
    }
    query.averageLength = static_cast<double>(tokens) / static_cast<double>(rows);
    for (int phrase = 0; phrases > 1 && phrase < phrases; ++phrase) {
        sqlite3_int64 hits = 0;
        rc = api->xQueryPhrase(fts, phrase, &hits, &countRow);
        if (rc != SQLITE_OK) {
            return rc;
        }
        // As bm25 has it: a phrase in over half the rows would weigh below zero.
        double weight = std::log((rows - hits + 0.5) / (hits + 0.5));
        query.weights.push_back(weight <= 0.0 ? 1e-6 : weight);
    }
    return SQLITE_OK;
}

void bm25Order(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* context, int argc,
               sqlite3_value** argv) {
    auto* query = static_cast<QueryRanking*>(api->xGetAuxdata(fts, 0));
    if (query == nullptr) {
        if (argc != 1 || sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
            sqlite3_result_error(context, "bm25_order: give the index's name after the index", -1);
            return;
        }
        const std::string index(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])),
                                static_cast<std::size_t>(sqlite3_value_bytes(argv[0])));
        if (!isPlainIdentifier(index)) {
            sqlite3_result_error(context, "bm25_order: the index's name is not a plain name", -1);
            return;
        }
        auto prepared = std::make_unique<QueryRanking>();
        int rc = prepareQuery(api, fts, *prepared);
        sqlite3_int64 rows = 0;
        if (rc == SQLITE_OK) {
            rc = api->xRowCount(fts, &rows);
        }
        if (rc != SQLITE_OK) {
            sqlite3_result_error_code(context, rc);
            return;
        }
        // The sizes of another index, or none, must not rank this one: a count that differs
        // from the index's own leaves every length to the index.
        auto* lengths = static_cast<RowLengths*>(api->xUserData(fts));
        if (lengths->refresh(sqlite3_context_db_handle(context), index) == SQLITE_OK &&
            static_cast<sqlite3_int64>(lengths->size()) == rows) {
            prepared->lengths = lengths;
        }
        query = prepared.get();
        // On failure the index destroys what it was handed.
        rc = api->xSetAuxdata(fts, prepared.release(), [](void* data) {
            std::unique_ptr<QueryRanking>(static_cast<QueryRanking*>(data));
        });
        if (rc != SQLITE_OK) {
            sqlite3_result_error_code(context, rc);
            return;
        }
    }

    std::fill(query->frequencies.begin(), query->frequencies.end(), 0.0);
    int instances = 0;
    int rc = api->xInstCount(fts, &instances);
    for (int i = 0; rc == SQLITE_OK && i < instances; ++i) {
        int phrase = 0;
        int column = 0;
        int offset = 0;
        rc = api->xInst(fts, i, &phrase, &column, &offset);
        if (rc == SQLITE_OK) {
            query->frequencies[static_cast<std::size_t>(phrase)] += 1.0;
        }
    }
    double length = 0;
    const RowLength* known = query->lengths ? query->lengths->find(api->xRowid(fts)) : nullptr;
    if (known != nullptr) {
        length = known->tokens;
    } else if (rc == SQLITE_OK) {
        int tokens = 0;
        rc = api->xColumnSize(fts, -1, &tokens);
        length = tokens;
    }
    if (rc != SQLITE_OK) {
        sqlite3_result_error_code(context, rc);
        return;
    }
    // bm25's own expression, term for term, so that both round alike.
    double score = 0.0;
    for (std::size_t phrase = 0; phrase < query->frequencies.size(); ++phrase) {
        const double frequency = query->frequencies[phrase];
        const double weight = query->weights.empty() ? 1.0 : query->weights[phrase];
        score += weight * ((frequency * (kK1 + 1.0)) /
                           (frequency + kK1 * (1 - kB + kB * length / query->averageLength)));
    }
    sqlite3_result_double(context, -1.0 * score);
}

} // namespace

Result<void> registerSearchRanking(sqlite3* db) {
    fts5_api* api = nullptr;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &raw, nullptr) != SQLITE_OK) {
        return fail(std::string("full-text search is not available: ") + sqlite3_errmsg(db));
    }
    Statement statement(raw);
    sqlite3_bind_pointer(statement.get(), 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
    sqlite3_step(statement.get());
    if (api == nullptr || api->iVersion < 2) {
        return fail("full-text search is not available");
    }
    auto lengths = std::make_unique<RowLengths>();
    if (api->xCreateFunction(api, kFunctionName, lengths.get(), &bm25Order, [](void* data) {
            std::unique_ptr<RowLengths>(static_cast<RowLengths*>(data));
        }) != SQLITE_OK) {
        return fail("could not register the search ranking");
    }
    // Owned by the connection from here: it destroys the lengths when it closes.
    lengths.release();
    return {};
}

} // namespace noctavo
