// Times statements in the host's own SQLite, with the functions the host registers on each of
// its connections, on a database file another program wrote: the in-process reference of the
// interface's benchmarks (ui/testing/statementTimer.ts). Nothing passes through the bridge.
//
//   statement_timer <database file> <passes>   with a JSON array of statements on stdin
//
// Prints the mean milliseconds of one pass over all statements, after one unmeasured pass.

#include "core/search_ranking.hpp"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

bool runAll(sqlite3* db, const std::vector<std::string>& statements) {
    for (const auto& sql : statements) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
            std::cerr << sqlite3_errmsg(db) << "\n";
            return false;
        }
        std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw,
                                                                             &sqlite3_finalize);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            std::cerr << sqlite3_errmsg(db) << "\n";
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: statement_timer <database file> <passes> < statements.json\n";
        return 2;
    }
    const int passes = std::stoi(argv[2]);
    const auto input = nlohmann::json::parse(std::cin, nullptr, false);
    if (input.is_discarded() || !input.is_array() || passes < 1) {
        std::cerr << "expected a JSON array of statements and at least one pass\n";
        return 2;
    }
    const auto statements = input.get<std::vector<std::string>>();

    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(argv[1], &raw, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, ConnectionCloser> db(raw);
    if (rc != SQLITE_OK || !noctavo::registerSearchRanking(db.get()).ok()) {
        std::cerr << "cannot open " << argv[1] << "\n";
        return 1;
    }
    if (!runAll(db.get(), statements)) {
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    for (int pass = 0; pass < passes; ++pass) {
        if (!runAll(db.get(), statements)) {
            return 1;
        }
    }
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    std::printf("%.3f\n", elapsed.count() / passes);
    return 0;
}
