// The select path turns rows into the JSON reply the page parses. Measured against the
// floor: stepping the same rows with the SQLite C API and touching every value, no JSON.
// Compare BM_SelectReply with BM_StepOnly; their ratio is the bridge's overhead.

#include "core/ascii_reply.hpp"
#include "core/command_router.hpp"
#include "core/host_commands.hpp"
#include "core/sql_bridge.hpp"
#include "platform/allocator_tuning.hpp"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sqlite3.h>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 10000;
constexpr const char* kListQuery =
    "SELECT id, folder_id, title, substr(content, 1, 400) AS excerpt, is_pinned, daily_date, "
    "tag_ids, created_at, updated_at, trashed_at FROM notes ORDER BY updated_at DESC";

// Builds the database that the benchmarks share, on disk so that the SQLite calls and the bridge
// can each open it by name. The constructor writes all the rows and closes its connection before
// anyone reads them; the destructor removes the directory.
struct Fixture {
    fs::path dir;
    fs::path file;

    Fixture() {
        // The random suffix keeps two runs started at the same time from writing to the same
        // database.
        dir =
            fs::temp_directory_path() / ("noctavo-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        file = dir / "bench.db";
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        // The BEGIN at the end holds all the inserts in one transaction until the COMMIT below.
        // Without it each of the 10000 inserts would be a transaction of its own, with its own
        // write to disk.
        sqlite3_exec(db,
                     "CREATE TABLE notes (id TEXT PRIMARY KEY, folder_id TEXT, title TEXT, "
                     "content TEXT, is_pinned INTEGER, daily_date TEXT, tag_ids TEXT, "
                     "created_at INTEGER, updated_at INTEGER, trashed_at INTEGER);"
                     "BEGIN;",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO notes VALUES (?,?,?,?,?,?,?,?,?,?)", -1, &insert,
                           nullptr);
        // A fixed seed gives the same note texts on every run, so timings from different runs
        // compare the same data.
        std::mt19937 random(7);
        // The quotes and the line break have to be escaped in JSON, and the Cyrillic words take
        // two bytes a letter, so the reply writer meets more than plain ASCII.
        const std::string words[] = {"заметка ", "план ",       "встреча ", "idea ",
                                     "проект ",  "\"цитата\" ", "список\n", "задача "};
        for (int i = 0; i < kRows; ++i) {
            std::string content;
            // Stops at the first word that reaches 1200 bytes. No character here takes more than
            // two bytes, so each note has at least 600 characters and the query's substr cuts
            // every excerpt at exactly 400.
            while (content.size() < 1200) {
                content += words[random() % 8];
            }
            // The sum keeps twelve digits, from 100000000000 to 100000009999, so every id is
            // unique and has the same length.
            const std::string id = "0190f0a0-0000-7000-8000-" + std::to_string(100000000000 + i);
            const std::string title = "Заметка номер " + std::to_string(i);
            const std::string tags = "0190f0a0-0000-7000-8000-000000000001,"
                                     "0190f0a0-0000-7000-8000-000000000002";
            // SQLITE_TRANSIENT makes SQLite copy the text, because the string dies with this pass
            // of the loop while the binding outlives the reset. The literal folder id below lives
            // as long as the program and can be SQLITE_STATIC.
            sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
            if (i % 3 == 0) {
                sqlite3_bind_null(insert, 2);
            } else {
                sqlite3_bind_text(insert, 2, "0190f0a0-0000-7000-8000-0000000000ff", -1,
                                  SQLITE_STATIC);
            }
            sqlite3_bind_text(insert, 3, title.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 4, content.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 5, i % 17 == 0);
            sqlite3_bind_null(insert, 6);
            sqlite3_bind_text(insert, 7, tags.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 8, 1700000000000LL + i);
            // The time grows with i and the table has no index on it, so ORDER BY updated_at DESC
            // must sort, and returns the rows in the reverse of insertion order.
            sqlite3_bind_int64(insert, 9, 1700000500000LL + i);
            sqlite3_bind_null(insert, 10);
            sqlite3_step(insert);
            // A statement that has been stepped must be reset before it takes new bindings.
            sqlite3_reset(insert);
        }
        // The statement has to go before the connection: sqlite3_close refuses to close while one
        // is still open.
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ~Fixture() {
        // The overload with an error code doesn't throw on a file-system error, which in a
        // destructor would end the program.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

// Built by the first benchmark that asks for it and destroyed at normal exit. All benchmarks see
// the same file, including the edits BM_SelectReusing makes to updated_at.
Fixture& fixture() {
    static Fixture instance;
    return instance;
}

void BM_StepOnly(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open(fixture().file.c_str(), &db);
    for (auto _ : state) {
        // Preparing and finalizing are inside the timed loop, so one iteration is a complete run
        // of the query.
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, kListQuery, -1, &statement, nullptr);
        std::size_t bytes = 0;
        const int columns = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(statement, c)) {
                case SQLITE_INTEGER:
                    // The low bit is enough to make the loop depend on the value read; the sum
                    // itself has no meaning.
                    bytes += static_cast<std::size_t>(sqlite3_column_int64(statement, c) & 1);
                    break;
                case SQLITE_TEXT:
                    // The text is asked for before its length, so that the byte count refers to
                    // the UTF-8 form just fetched.
                    benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
                    bytes += static_cast<std::size_t>(sqlite3_column_bytes(statement, c));
                    break;
                // NULLs end up here: daily_date and trashed_at in every row, folder_id in every
                // third.
                default:
                    break;
                }
            }
        }
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_close(db);
    // An item is one row, here and in the other select benchmarks, so their rates compare directly
    // as rows per second.
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_SelectReply(benchmark::State& state) {
    noctavo::SqlBridge bridge(fixture().dir);
    (void)bridge.load("sqlite:bench.db");
    const auto noValues = nlohmann::json::array();
    for (auto _ : state) {
        auto reply = bridge.select("sqlite:bench.db", kListQuery, noValues);
        benchmark::DoNotOptimize(reply);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The whole command as a transport runs it: arguments parsed from text, reply written.
void BM_SelectCommand(benchmark::State& state) {
    noctavo::SqlBridge bridge(fixture().dir);
    noctavo::CommandRouter router;
    (void)noctavo::registerHostCommands(router, {bridge, nullptr});
    // Serialized once, outside the loop: an iteration pays for parsing the arguments but not for
    // writing them.
    const std::string args = nlohmann::json{{"db", "sqlite:bench.db"},
                                            {"query", kListQuery},
                                            {"values", nlohmann::json::array()}}
                                 .dump();
    (void)router.dispatch("plugin:sql|load", R"({"db":"sqlite:bench.db"})");
    for (auto _ : state) {
        auto reply = router.dispatch("plugin:sql|select", args);
        benchmark::DoNotOptimize(reply);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// A reload after an edit: one row differs from the result the caller holds, so the reply names
// runs of held rows and carries that one row. Against BM_SelectReply it shows what finding the
// unchanged rows costs the host; the saving is on the caller's side, which parses a short reply.
void BM_SelectReusing(benchmark::State& state) {
    noctavo::SqlBridge bridge(fixture().dir);
    (void)bridge.load("sqlite:bench.db");
    const auto noValues = nlohmann::json::array();
    auto first = bridge.selectReusing("sqlite:bench.db", kListQuery, noValues, "");
    // Each reply carries the token that the next call hands back, so every measured call is
    // compared with the result just before it.
    std::string token = nlohmann::json::parse(first.value())["token"];
    std::size_t replyBytes = 0;
    // 7919 shares no factor with 10000, so the edits visit every rowid once before any repeats:
    // edits 0, 1 and 2 change rowids 1, 7920 and 5839.
    long long edit = 0;
    for (auto _ : state) {
        // The clock stands still during the edit and the parsing of the reply, which leaves
        // selectReusing alone in the measurement.
        state.PauseTiming();
        (void)bridge.execute("sqlite:bench.db",
                             "UPDATE notes SET updated_at = updated_at + 1 WHERE rowid = $1",
                             nlohmann::json::array({1 + (edit++ * 7919) % kRows}));
        state.ResumeTiming();
        auto reply = bridge.selectReusing("sqlite:bench.db", kListQuery, noValues, token);
        state.PauseTiming();
        // Overwritten in every iteration, so the counter shows the size of the last reply, not a
        // sum.
        replyBytes = reply.value().size();
        token = nlohmann::json::parse(reply.value())["token"];
        // The clock must be running again when control returns to the loop, which stops it itself
        // after the last iteration.
        state.ResumeTiming();
    }
    state.counters["reply_bytes"] = static_cast<double>(replyBytes);
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The reply of a list without bodies: ASCII but for the titles' letters, which the reply
// channel writes as escapes before the page gets it. Against copying the same text once.
const std::string& summaryReply() {
    // The select runs on the first call only; the text is then kept until exit, and later calls
    // return a reference to it.
    static const std::string reply = [] {
        noctavo::SqlBridge bridge(fixture().dir);
        (void)bridge.load("sqlite:bench.db");
        return bridge
            .select("sqlite:bench.db",
                    "SELECT id, folder_id, title, is_pinned, daily_date, tag_ids, created_at, "
                    "updated_at, trashed_at FROM notes",
                    nlohmann::json::array())
            .value();
    }();
    return reply;
}

void BM_CopySummaries(benchmark::State& state) {
    for (auto _ : state) {
        std::string copy(summaryReply());
        benchmark::DoNotOptimize(copy);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(summaryReply().size()));
}

// Each title has 12 Cyrillic letters, as in "Заметка номер 5", against more than 130 ASCII
// characters of id, tags and times in the row. Escaping therefore pays, and both the measuring and
// the writing pass run.
void BM_EscapeSummaries(benchmark::State& state) {
    for (auto _ : state) {
        auto escaped = noctavo::json::asciiEscapedIfSmaller(summaryReply());
        benchmark::DoNotOptimize(escaped);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(summaryReply().size()));
}

BENCHMARK(BM_StepOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectReply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectCommand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectReusing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopySummaries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EscapeSummaries)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Same allocator set-up as the host programs, for both the reference and the bridge.
    noctavo::platform::tuneAllocatorForLargeReplies();
    // Takes the library's own flags out of argv, so whatever is left for the next check is a
    // mistyped or unknown argument.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
