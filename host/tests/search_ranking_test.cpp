/*
 * Compares the ranking function `bm25_order` with FTS5's built-in `bm25` on a real index file. The
 * fixture fills the index with repeatable pseudo-random rows, and `rank` runs the same query under
 * either scoring expression. Tests then compare row order, and for queries of several phrases the
 * scores too. Further tests change the index between queries, from the same or a second
 * connection, and pass unusual index names. A connection has to register the ranking function
 * before it can use it, which `open` takes care of.
 */
#include "core/search_ranking.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace noctavo {
namespace {

// The v2 close tolerates statements that are still open: SQLite then puts off the real close until
// they are finalized.
struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

Connection open(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    // Ownership is taken whatever the open returned, since SQLite normally hands back a handle
    // even on failure and it still has to be closed.
    Connection db(raw);
    EXPECT_TRUE(registerSearchRanking(db.get()).ok());
    return db;
}

void run(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (message ? message : "");
    // The message is allocated by SQLite and must go back through its own free function, which
    // accepts null when there was no error.
    sqlite3_free(message);
}

// `rows` and `values` run in parallel, best match first. An empty `error` means the query ran to
// its end; after a failure midway the rows read so far stay in place.
struct Ranked {
    std::vector<sqlite3_int64> rows;
    std::vector<double> values;
    std::string error;
};

// `by` becomes part of the SQL text, so it can be any scoring expression, while `match` is bound.
// Lower scores are better in FTS5, hence the ascending order, and the rowid settles ties so that
// two rankings can be compared row by row.
Ranked rank(sqlite3* db, const std::string& match, const std::string& by) {
    Ranked ranked;
    sqlite3_stmt* raw = nullptr;
    const std::string sql =
        "SELECT rowid, " + by + " AS score FROM idx WHERE idx MATCH ?1 ORDER BY score, rowid";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        ranked.error = sqlite3_errmsg(db);
        return ranked;
    }
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
    sqlite3_bind_text(raw, 1, match.c_str(), -1, SQLITE_TRANSIENT);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        ranked.rows.push_back(sqlite3_column_int64(raw, 0));
        ranked.values.push_back(sqlite3_column_double(raw, 1));
    }
    // A ranking function can fail while rows are being stepped, after the statement was prepared
    // without complaint, so this end of the loop has to be checked as well.
    if (rc != SQLITE_DONE) {
        ranked.error = sqlite3_errmsg(db);
    }
    return ranked;
}

constexpr const char* kOrder = "bm25_order(idx, 'idx')";

// Words of a small vocabulary, a few common and most rare, in rows of varied length: many
// rows match each query, with different counts of it and different lengths.
class SearchRanking : public ::testing::Test {
  protected:
    void SetUp() override {
        db = open(file);
        run(db.get(), "CREATE VIRTUAL TABLE idx USING fts5(kind UNINDEXED, title, body)");
        const std::vector<std::string> words = {"план",   "планы", "плавать", "встреча", "бюджет",
                                                "проект", "отчёт", "зелёный", "зеленый", "дом"};
        // The fixed seed gives the same rows on each run. The high bits are used because the low
        // bits of such a generator repeat after short periods. The first draw is 19564, so the
        // first body has 3 + 19564 % 40 = 7 words.
        unsigned seed = 7;
        const auto next = [&seed] {
            seed = seed * 1103515245U + 12345U;
            return (seed >> 16) & 0x7fffU;
        };
        run(db.get(), "BEGIN");
        for (int row = 0; row < 240; ++row) {
            std::string body;
            const unsigned length = 3 + next() % 40;
            for (unsigned w = 0; w < length; ++w) {
                const unsigned pick = next() % 100;
                // Draws 0 to 59 give the common word. The 40 draws from 60 to 99 spread evenly
                // over the ten vocabulary words, about 4 in 100 for each.
                body += (pick < 60 ? "слово" : words[pick % words.size()]) + std::string(" ");
            }
            const std::string title = words[next() % words.size()];
            // Events below zero and notes above it, as the app numbers them.
            const int rowid = row % 5 == 0 ? -(row + 1) : row + 1;
            run(db.get(), "INSERT INTO idx (rowid, kind, title, body) VALUES (" +
                              std::to_string(rowid) + ", 'x', '" + title + "', '" + body + "')");
        }
        run(db.get(), "COMMIT");
    }

    void expectSameOrder(const std::vector<std::string>& matches) {
        for (const auto& match : matches) {
            SCOPED_TRACE(match);
            const Ranked expected = rank(db.get(), match, "bm25(idx)");
            const Ranked ranked = rank(db.get(), match, kOrder);
            ASSERT_EQ(expected.error, "");
            ASSERT_EQ(ranked.error, "");
            // With only a few matches, equal order could be chance.
            ASSERT_GT(expected.rows.size(), 3U);
            // Only the order is compared: leaving out a positive factor shared by all rows changes
            // the scores but not their order.
            EXPECT_EQ(ranked.rows, expected.rows);
        }
    }

    // The order of these members matters: `file` is built from `dir`, and `db` is destroyed first,
    // so the connection closes before the directory object goes.
    testing::TempDir dir;
    std::filesystem::path file = dir.path() / "ranking.db";
    Connection db;
};

TEST_F(SearchRanking, OrdersMatchesAsBm25) {
    // One phrase each: ranked by bm25 without the phrase's weight.
    expectSameOrder({"план", "\"пла\"*", "\"п\"*", "title:план", "\"зелёный дом\""});
    // Several phrases: the very values of bm25.
    for (const char* match : {"\"пла\"* AND \"бюд\"*", "(\"зеле\"* OR \"зелё\"*)",
                              "\"проект\"* AND (\"отч\"* OR \"дом\")"}) {
        SCOPED_TRACE(match);
        const Ranked expected = rank(db.get(), match, "bm25(idx)");
        const Ranked ranked = rank(db.get(), match, kOrder);
        ASSERT_GT(expected.rows.size(), 3U);
        EXPECT_EQ(ranked.rows, expected.rows);
        EXPECT_EQ(ranked.values, expected.values);
    }
}

TEST_F(SearchRanking, FollowsEveryChangeToTheIndex) {
    const std::string match = "\"пла\"*";
    expectSameOrder({match});
    const sqlite3_int64 best = rank(db.get(), match, "bm25(idx)").rows.front();
    const std::vector<std::string> changes = {
        // The best match made three hundred words longer, enough to fall back.
        "UPDATE idx SET body = body || replace(hex(zeroblob(300)), '00', ' слово') WHERE rowid = " +
            std::to_string(best),
        "INSERT INTO idx (rowid, kind, title, body) VALUES (1000, 'x', 'план', 'план план')",
        "DELETE FROM idx WHERE rowid IN (2, 3, 4)",
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change);
        const auto before = rank(db.get(), match, "bm25(idx)").rows;
        run(db.get(), change);
        // The change must really alter the bm25 order; otherwise a ranking computed from outdated
        // sizes would pass unnoticed.
        ASSERT_NE(rank(db.get(), match, "bm25(idx)").rows, before);
        expectSameOrder({match});
    }
    // Written by another connection, as the sqlite3 shell or a second window would.
    Connection other = open(file);
    const auto before = rank(db.get(), match, "bm25(idx)").rows;
    // The lowest match gets the word three times in its title, to move it up. `rank` has finalized
    // its statements, so `db` holds no read lock against this write.
    run(other.get(),
        "UPDATE idx SET title = 'план план план' WHERE rowid = " + std::to_string(before.back()));
    ASSERT_NE(rank(db.get(), match, "bm25(idx)").rows, before);
    expectSameOrder({match});
}

TEST_F(SearchRanking, TakesOnlyThisIndexsPlainName) {
    run(db.get(), "CREATE VIRTUAL TABLE other USING fts5(body)");
    run(db.get(), "INSERT INTO other (body) VALUES ('план'), ('дом')");
    // Another index's sizes would rank this one wrongly: its own lengths are used instead.
    const Ranked expected = rank(db.get(), "план", "bm25(idx)");
    EXPECT_EQ(rank(db.get(), "план", "bm25_order(idx, 'other')").rows, expected.rows);
    EXPECT_EQ(rank(db.get(), "план", "bm25_order(idx, 'missing')").rows, expected.rows);

    // A missing name, a name with a quote, a name carrying more SQL and a number must all give an
    // error, whether it appears at prepare or while stepping.
    for (const char* call :
         {"bm25_order(idx)", "bm25_order(idx, 'idx\" --')",
          "bm25_order(idx, 'idx_docsize; DROP TABLE idx')", "bm25_order(idx, 1)"}) {
        SCOPED_TRACE(call);
        EXPECT_NE(rank(db.get(), "план", call).error, "");
    }
    // The index still ranks normally after the refused calls.
    EXPECT_EQ(rank(db.get(), "план", kOrder).error, "");
}

} // namespace
} // namespace noctavo
