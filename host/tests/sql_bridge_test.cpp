#include "core/command_router.hpp"
#include "core/host_commands.hpp"
#include "core/sql_bridge.hpp"
#include "test_support.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

namespace noctavo {
namespace {

using nlohmann::json;

// Drives the bridge the way the page does: command name plus arguments as JSON text.
class SqlCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        // The launcher is a stub that reports success, as no test here opens an address.
        ASSERT_TRUE(registerHostCommands(
            router, {bridge, [](const std::string&) -> Result<void> { return {}; }}));
        ASSERT_TRUE(call("plugin:sql|load", {{"db", kDb}}));
    }

    Result<std::string> call(std::string_view command, const json& args) {
        return router.dispatch(command, args.dump());
    }
    // A failed call is recorded as a test failure and gives a null value, so the test goes on
    // instead of parsing a reply that does not exist.
    json execute(const std::string& query, json values = json::array()) {
        auto reply =
            call("plugin:sql|execute", {{"db", kDb}, {"query", query}, {"values", values}});
        EXPECT_TRUE(reply) << (reply ? "" : reply.error().message) << " in " << query;
        return reply ? json::parse(reply.value()) : json();
    }
    json select(const std::string& query, json values = json::array()) {
        auto reply = call("plugin:sql|select", {{"db", kDb}, {"query", query}, {"values", values}});
        EXPECT_TRUE(reply) << (reply ? "" : reply.error().message) << " in " << query;
        return reply ? json::parse(reply.value()) : json();
    }
    // A call that unexpectedly succeeds yields its reply in a marked text, so a comparison with an
    // expected error fails and shows what came back.
    std::string errorOf(std::string_view command, const json& args) {
        auto reply = call(command, args);
        return reply ? "(no error: " + reply.value() + ")" : reply.error().message;
    }

    // The part after the prefix is a plain file name, which the bridge places in its own
    // directory.
    static constexpr const char* kDb = "sqlite:test.db";
    testing::TempDir dir;
    // The "app" subdirectory does not exist yet at this point; the load in SetUp creates it.
    SqlBridge bridge{dir.path() / "app"};
    CommandRouter router;
};

TEST_F(SqlCommands, LoadCreatesTheDirectoryAndFileAndReturnsTheConnectionText) {
    // This file comes from the load in SetUp, not from the one below.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "app" / "test.db"));
    auto reply = call("plugin:sql|load", {{"db", "sqlite:other.db"}});
    ASSERT_TRUE(reply);
    EXPECT_EQ(json::parse(reply.value()), "sqlite:other.db");
    EXPECT_EQ(select("PRAGMA journal_mode")[0]["journal_mode"], "wal");
    EXPECT_EQ(select("PRAGMA synchronous")[0]["synchronous"], 2); // FULL
}

TEST_F(SqlCommands, BindsPlaceholdersByNumber) {
    execute("CREATE TABLE t (a, b, c, d, e, f)");
    // The fourth value fills three columns, so a placeholder number may be used repeatedly without
    // supplying the value again.
    execute("INSERT INTO t VALUES ($1, $2, $3, $4, $4, $4)", {"one", 2, nullptr, "four"});
    EXPECT_EQ(select("SELECT * FROM t"),
              json::parse(R"([{"a":"one","b":2,"c":null,"d":"four","e":"four","f":"four"}])"));

    execute("DELETE FROM t");
    // The numbers, not the order of appearance, pick the values: $2 comes first and puts "second"
    // into column a.
    execute("INSERT INTO t (a, b) VALUES ($2, $1)", {"first", "second"});
    EXPECT_EQ(select("SELECT a, b FROM t"), json::parse(R"([{"a":"second","b":"first"}])"));
    // More values than placeholders is fine; the extra ones are simply unused.
    EXPECT_EQ(select("SELECT $3 AS x", {1, 2, 3, 4}), json::parse(R"([{"x":3}])"));
}

TEST_F(SqlCommands, TypesTravelBothWays) {
    execute("CREATE TABLE v (i INTEGER, r REAL, t TEXT, n)");
    execute("INSERT INTO v VALUES ($1, $2, $3, $4)",
            json::parse(R"([7.0, 2.5, "при\"вет\n", null])"));
    // Column i has INTEGER affinity and would turn 7.0 into an integer by itself. Selecting $1
    // directly leaves out any column, so `whole` shows how the bridge binds 3.0.
    const auto rows = select("SELECT i, typeof(i) AS ti, r, t, n, $1 AS whole FROM v", {3.0});
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_TRUE(rows[0]["i"].is_number_integer());
    EXPECT_EQ(rows[0]["i"], 7);
    EXPECT_EQ(rows[0]["ti"], "integer");
    EXPECT_EQ(rows[0]["r"], 2.5);
    EXPECT_EQ(rows[0]["t"], "при\"вет\n");
    EXPECT_TRUE(rows[0]["n"].is_null());
    EXPECT_TRUE(rows[0]["whole"].is_number_integer()) << "an integral number binds as an integer";

    // The first number does not fit in 32 bits, so a narrower integer on the way in or out would
    // change it.
    const auto big =
        select("SELECT $1 AS big, $2 AS neg, $3 AS frac", json::parse("[1700000000123, -42, 0.1]"));
    EXPECT_EQ(big[0]["big"], 1700000000123LL);
    EXPECT_EQ(big[0]["neg"], -42);
    EXPECT_EQ(big[0]["frac"], 0.1);
    // A blob has no JSON form of its own and comes back as an array of its byte values.
    EXPECT_EQ(select("SELECT x'00ff' AS b")[0]["b"], json::parse("[0,255]"));
    // No rows means an empty array, not null.
    EXPECT_EQ(select("SELECT 1 AS x WHERE 0"), json::array());
}

TEST_F(SqlCommands, ResultColumnsKeepTheirOrder) {
    const auto reply = call("plugin:sql|select",
                            {{"db", kDb}, {"query", "SELECT 1 AS zeta, 2 AS alpha, 3 AS mid"}});
    ASSERT_TRUE(reply);
    // The raw text is compared because parsing it into this JSON type sorts the keys, giving
    // alpha, mid, zeta and hiding the order under test.
    EXPECT_EQ(reply.value(), R"([{"zeta":1,"alpha":2,"mid":3}])");
}

TEST_F(SqlCommands, ExecuteReportsRowsOfThisStatementOnly) {
    EXPECT_EQ(execute("CREATE TABLE t (x)"), json::parse("[0,0]"));
    // Three rows are inserted into an empty table and get rowids 1 to 3, so the row count and the
    // second number are both 3.
    EXPECT_EQ(execute("INSERT INTO t VALUES (1), (2), (3)"), json::parse("[3,3]"));
    // The values are 1, 2 and 3 here, and two of them are above 1.
    EXPECT_EQ(execute("UPDATE t SET x = x + 1 WHERE x > 1")[0], 2);
    EXPECT_EQ(execute("CREATE INDEX IF NOT EXISTS i ON t(x)")[0], 0)
        << "DDL after a data change must not repeat the earlier count";
    EXPECT_EQ(execute("DELETE FROM t WHERE x > 100")[0], 0);
}

TEST_F(SqlCommands, ErrorTexts) {
    struct Case {
        const char* name;
        const char* command;
        json args;
        const char* expected; // substring of the error text
    };
    // Array positions in the messages count from zero while placeholders count from one: values[0]
    // belongs to $1. So $2 with a single value has nothing to bind, and $0 is refused as a
    // placeholder.
    const Case cases[] = {
        {"not loaded",
         "plugin:sql|select",
         {{"db", "sqlite:nope.db"}, {"query", "SELECT 1"}},
         "database sqlite:nope.db not loaded"},
        {"not loaded execute",
         "plugin:sql|execute",
         {{"db", "sqlite:nope.db"}, {"query", "SELECT 1"}},
         "database sqlite:nope.db not loaded"},
        {"close not loaded",
         "plugin:sql|close",
         {{"db", "sqlite:nope.db"}},
         "database sqlite:nope.db not loaded"},
        {"sqlite message",
         "plugin:sql|select",
         {{"db", kDb}, {"query", "SELECT * FROM missing"}},
         "no such table: missing"},
        {"syntax", "plugin:sql|execute", {{"db", kDb}, {"query", "SELEC 1"}}, "syntax error"},
        {"unknown command", "plugin:sql|frobnicate", json::object(),
         "unknown command: plugin:sql|frobnicate"},
        {"missing query",
         "plugin:sql|select",
         {{"db", kDb}},
         "plugin:sql|select: argument 'query' must be a text"},
        {"db not text",
         "plugin:sql|execute",
         {{"db", 5}, {"query", "SELECT 1"}},
         "plugin:sql|execute: argument 'db' must be a text"},
        {"values not array",
         "plugin:sql|select",
         {{"db", kDb}, {"query", "SELECT $1"}, {"values", "x"}},
         "values must be an array"},
        {"boolean value",
         "plugin:sql|select",
         {{"db", kDb}, {"query", "SELECT $1"}, {"values", {true}}},
         "values[0] is a boolean; only text, numbers and null can be bound"},
        {"object value",
         "plugin:sql|select",
         {{"db", kDb}, {"query", "SELECT $1"}, {"values", {json::object()}}},
         "values[0] is a object"},
        {"array value",
         "plugin:sql|select",
         {{"db", kDb}, {"query", "SELECT $1"}, {"values", {1, json::array()}}},
         "values[1] is a array"},
        {"missing value",
         "plugin:sql|select",
         {{"db", kDb}, {"query", "SELECT $2"}, {"values", {1}}},
         "placeholder $2 has no value: 1 given"},
        {"other placeholder style",
         "plugin:sql|select",
         {{"db", kDb}, {"query", "SELECT ?"}, {"values", {1}}},
         "unsupported placeholder ?"},
        {"named placeholder",
         "plugin:sql|select",
         {{"db", kDb}, {"query", "SELECT :name"}, {"values", {1}}},
         "unsupported placeholder :name"},
        {"zero placeholder",
         "plugin:sql|select",
         {{"db", kDb}, {"query", "SELECT $0"}, {"values", {1}}},
         "unsupported placeholder $0"},
        {"empty query",
         "plugin:sql|execute",
         {{"db", kDb}, {"query", "  -- nothing\n"}},
         "the query holds no SQL statement"},
        {"path in db name",
         "plugin:sql|load",
         {{"db", "sqlite:../escape.db"}},
         "expected sqlite: followed by a plain file name"},
        {"absolute db name",
         "plugin:sql|load",
         {{"db", "sqlite:/tmp/x.db"}},
         "expected sqlite: followed by a plain file name"},
        {"not sqlite", "plugin:sql|load", {{"db", "postgres:x"}}, "invalid database postgres:x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Expected texts are substrings, which lets a message carry more detail. The second
        // errorOf runs only when the check fails, and then repeats the call to show the actual
        // text.
        EXPECT_NE(errorOf(c.command, c.args).find(c.expected), std::string::npos)
            << "got: " << errorOf(c.command, c.args);
    }
}

TEST_F(SqlCommands, ArgumentsMustBeAnObject) {
    // Three of these are valid JSON but not objects. They are refused although the version command
    // needs no arguments.
    for (const char* text : {"[1,2]", "\"text\"", "{not json", "42"}) {
        SCOPED_TRACE(text);
        auto reply = router.dispatch("plugin:app|version", text);
        EXPECT_FALSE(reply);
    }
    // Empty text counts as a call without arguments.
    auto empty = router.dispatch("plugin:app|version", "");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty.value(), "\"0.5.0\"");
}

TEST_F(SqlCommands, OneStatementPerCall) {
    execute("CREATE TABLE t (x)");
    // Both commands must refuse the whole text before running its first statement; the counts
    // below would otherwise show an inserted row or a missing table.
    for (const char* query : {"INSERT INTO t VALUES (1); DROP TABLE t",
                              "INSERT INTO t VALUES (1);DELETE FROM t;", "SELECT 1; SELECT 2"}) {
        SCOPED_TRACE(query);
        EXPECT_EQ(errorOf("plugin:sql|execute", {{"db", kDb}, {"query", query}}),
                  "only one SQL statement per call is allowed");
        EXPECT_EQ(errorOf("plugin:sql|select", {{"db", kDb}, {"query", query}}),
                  "only one SQL statement per call is allowed");
    }
    EXPECT_EQ(select("SELECT count(*) AS n FROM sqlite_master WHERE name = 't'")[0]["n"], 1);
    EXPECT_EQ(select("SELECT count(*) AS n FROM t")[0]["n"], 0) << "the refused call ran nothing";
    // A trailing semicolon, spaces or a comment are not a second statement.
    execute("INSERT INTO t VALUES (1);  \n");
    execute("INSERT INTO t VALUES (2); -- done");
    EXPECT_EQ(select("SELECT count(*) AS n FROM t")[0]["n"], 2);
    // The length is explicit, 8 characters, the NUL and 14 more making 23, so the literal is not
    // cut short. SQLite stops reading at a NUL and would see just the harmless first part.
    const std::string withNul("SELECT 1\0; DROP TABLE t", 23);
    EXPECT_EQ(errorOf("plugin:sql|select", {{"db", kDb}, {"query", withNul}}),
              "the query contains a NUL character");
}

TEST_F(SqlCommands, AttachAndExtensionsAreRefused) {
    const auto outside = (dir.path() / "outside.db").string();
    for (const std::string& query :
         {"ATTACH DATABASE '" + outside + "' AS other", std::string("DETACH DATABASE main"),
          std::string("SELECT load_extension('/tmp/evil.so')")}) {
        SCOPED_TRACE(query);
        EXPECT_NE(errorOf("plugin:sql|execute", {{"db", kDb}, {"query", query}}), "(no error: ");
        EXPECT_FALSE(call("plugin:sql|execute", {{"db", kDb}, {"query", query}}));
    }
    // The refused ATTACH must not leave a file at the path it named.
    EXPECT_FALSE(std::filesystem::exists(outside));
}

TEST_F(SqlCommands, LoadingAgainReplacesTheConnectionAndCloseForgetsIt) {
    execute("CREATE TABLE kept (x)");
    ASSERT_TRUE(call("plugin:sql|load", {{"db", kDb}}));
    // The table lives in the file, so it survives the replaced connection.
    EXPECT_EQ(select("SELECT count(*) AS n FROM sqlite_master WHERE name = 'kept'")[0]["n"], 1);
    ASSERT_TRUE(call("plugin:sql|close", {{"db", kDb}}));
    EXPECT_EQ(errorOf("plugin:sql|select", {{"db", kDb}, {"query", "SELECT 1"}}),
              "database sqlite:test.db not loaded");
}

TEST_F(SqlCommands, LoadingAgainWhileAStatementRunsLeavesThatStatementItsConnection) {
    // The page and a second caller (a test's own client, a reloaded page) both load the
    // database; a statement still running on the replaced pool gives its connection back to it.
    std::jthread slow([this] {
        EXPECT_EQ(select("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                         "WHERE i < 2000000) SELECT count(*) AS c FROM n")[0]["c"],
                  2000000);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(call("plugin:sql|load", {{"db", kDb}}));
    slow.join();
    EXPECT_EQ(select("SELECT 1 AS one")[0]["one"], 1);
}

TEST_F(SqlCommands, LoadFailsWhenTheFileCannotBeOpened) {
    // A directory takes the place of the database file, which SQLite cannot open.
    std::filesystem::create_directories(dir.path() / "app" / "folder.db");
    const auto error = errorOf("plugin:sql|load", {{"db", "sqlite:folder.db"}});
    EXPECT_NE(error.find("unable to open"), std::string::npos) << error;
    // A failed load must not leave a half-made entry behind: the name still counts as not loaded.
    EXPECT_EQ(errorOf("plugin:sql|select", {{"db", "sqlite:folder.db"}, {"query", "SELECT 1"}}),
              "database sqlite:folder.db not loaded");
}

TEST_F(SqlCommands, ADatabaseOpenedAheadIsTakenByItsFirstLoadOnly) {
    const auto file = dir.path() / "app" / "ahead.db";
    // With the file gone and a folder in its place, only connections already open still work.
    const auto takeFileAway = [&] {
        std::filesystem::rename(file, dir.path() / "app" / "ahead.db.gone");
        std::filesystem::create_directories(file);
    };

    ASSERT_TRUE(bridge.preopen("sqlite:ahead.db", 3));
    // Not there for the page before it loads it.
    for (const auto* command : {"plugin:sql|select", "plugin:sql|close"}) {
        EXPECT_EQ(errorOf(command, {{"db", "sqlite:ahead.db"}, {"query", "SELECT 1"}}),
                  "database sqlite:ahead.db not loaded");
    }
    takeFileAway();
    ASSERT_TRUE(call("plugin:sql|load", {{"db", "sqlite:ahead.db"}}));
    EXPECT_TRUE(call("plugin:sql|select", {{"db", "sqlite:ahead.db"}, {"query", "SELECT 1"}}));
    const auto again = errorOf("plugin:sql|load", {{"db", "sqlite:ahead.db"}});
    EXPECT_NE(again.find("unable to open"), std::string::npos) << again;

    // Opened ahead after the page's own load, the database stays the load's, and the next load
    // opens the file again.
    std::filesystem::remove(file);
    std::filesystem::rename(dir.path() / "app" / "ahead.db.gone", file);
    ASSERT_TRUE(call("plugin:sql|load", {{"db", "sqlite:ahead.db"}}));
    ASSERT_TRUE(bridge.preopen("sqlite:ahead.db", 2));
    takeFileAway();
    EXPECT_NE(errorOf("plugin:sql|load", {{"db", "sqlite:ahead.db"}}).find("unable to open"),
              std::string::npos);

    EXPECT_FALSE(bridge.preopen("sqlite:../outside.db", 1));
    EXPECT_FALSE(bridge.preopen("sqlite:ahead.db", 1)); // a folder, not a database
}

TEST_F(SqlCommands, FullTextSearchIsAvailable) {
    execute("CREATE VIRTUAL TABLE IF NOT EXISTS s USING fts5(title, body, "
            "tokenize = 'unicode61 remove_diacritics 2')");
    execute("INSERT INTO s VALUES ($1, $2)", {"Ёлка праздник", "body"});
    // The stored word starts with a capital and the query with a small letter, so the match
    // depends on the tokenizer folding Cyrillic case.
    EXPECT_EQ(select("SELECT title FROM s WHERE s MATCH $1", {"ёлка"}).size(), 1U);
    EXPECT_GE(select("SELECT sqlite_version() AS v")[0]["v"].get<std::string>(), "3.46");
}

TEST_F(SqlCommands, ConcurrentCallsFromSeveralThreads) {
    execute("CREATE TABLE c (n INTEGER)");
    std::vector<std::jthread> writers;
    for (int t = 0; t < 4; ++t) {
        // `t` is captured by value because the loop changes it while earlier threads are still
        // running.
        writers.emplace_back([this, t] {
            for (int i = 0; i < 25; ++i) {
                auto reply = call("plugin:sql|execute", {{"db", kDb},
                                                         {"query", "INSERT INTO c VALUES ($1)"},
                                                         {"values", {t * 100 + i}}});
                EXPECT_TRUE(reply) << (reply ? "" : reply.error().message);
                auto read = call("plugin:sql|select",
                                 {{"db", kDb}, {"query", "SELECT count(*) AS n FROM c"}});
                EXPECT_TRUE(read);
            }
        });
    }
    // Destroying a jthread joins it, so all inserts are finished before the count: 4 threads with
    // 25 rows each make 100.
    writers.clear();
    EXPECT_EQ(select("SELECT count(*) AS n FROM c")[0]["n"], 100);
}

// A page that keeps the last large result of a statement gets later results as differences
// from it. Whatever changed in between, what it rebuilds must equal a plain select.
class ReusedResults : public SqlCommands {
  protected:
    void SetUp() override {
        // The base part comes first, since it registers the commands and loads the database that
        // the table is created in.
        SqlCommands::SetUp();
        execute("CREATE TABLE r (id INTEGER PRIMARY KEY, body TEXT)");
        for (int i = 0; i < kRows; ++i) {
            execute("INSERT INTO r (body) VALUES ($1)", {padded(i)});
        }
    }

    // The 600 dots make a row large: 300 rows of a little over 600 bytes each come to more than
    // 180 KB.
    static std::string padded(int n) {
        return "строка " + std::to_string(n) + std::string(600, '.');
    }

    // The reply to a select sent with `reuse`, rebuilt against the page's copy.
    json selectReusing(const std::string& query, const std::string& base, json& reply) {
        auto text =
            call("plugin:sql|select",
                 {{"db", kDb}, {"query", query}, {"values", json::array()}, {"reuse", base}});
        EXPECT_TRUE(text) << (text ? "" : text.error().message);
        reply = text ? json::parse(text.value()) : json::object();
        json rows = json::array();
        const json& columns = reply["columns"];
        const json texts = reply.value("texts", json::array());
        for (const auto& entry : entriesOf(reply)) {
            if (entry.is_array()) {
                EXPECT_EQ(entry.size(), columns.size());
                json row = json::object();
                for (std::size_t c = 0; c < columns.size(); ++c) {
                    const bool shared =
                        c < texts.size() && texts[c].is_array() && !entry[c].is_null();
                    row[columns[c].get<std::string>()] =
                        shared ? texts[c].at(entry[c].get<std::size_t>()) : entry[c];
                }
                rows.push_back(row);
                continue;
            }
            EXPECT_EQ(reply.value("base", ""), base) << "a run without a base";
            for (int i = entry["from"].get<int>(); i < entry["to"].get<int>(); ++i) {
                rows.push_back(held.at(static_cast<std::size_t>(i)));
            }
        }
        // As the page does: a reply without a token leaves nothing to refer to next time.
        held = reply.contains("token") ? rows : json::array();
        return rows;
    }

    // A reply's rows and runs; a whole reply of many rows comes by column instead, turned back
    // into its rows here.
    static json entriesOf(const json& reply) {
        if (!reply.contains("byColumn")) {
            return reply["rows"];
        }
        EXPECT_FALSE(reply.contains("rows"));
        EXPECT_FALSE(reply.contains("base")) << "runs by column";
        const json& byColumn = reply["byColumn"];
        EXPECT_EQ(byColumn.size(), reply["columns"].size());
        const std::size_t count = byColumn.at(0).size();
        json entries = json::array();
        for (std::size_t i = 0; i < count; ++i) {
            json entry = json::array();
            for (const auto& column : byColumn) {
                EXPECT_EQ(column.size(), count);
                entry.push_back(column.at(i));
            }
            entries.push_back(entry);
        }
        return entries;
    }

    static constexpr int kRows = 300; // about 190 KB of rows: large enough to keep
    static constexpr const char* kAll = "SELECT id, body FROM r";
    // Rows of the last reply if it carried a token, otherwise empty. Runs index into this array,
    // so it has to be replaced together with the token.
    json held;
};

TEST_F(ReusedResults, RebuiltRowsAlwaysEqualAPlainSelect) {
    struct Step {
        const char* change; // run before the reused select; empty for none
        const char* query;
        std::size_t maxEntries; // the reply's entries at most: runs plus changed rows
    };
    const Step steps[] = {
        {"", kAll, kRows},
        {"", kAll, 1},
        {"UPDATE r SET body = 'изменена' WHERE id = 150", kAll, 3},
        {"INSERT INTO r (body) VALUES ('новая')", kAll, 2},
        {"DELETE FROM r WHERE id IN (10, 200)", kAll, 3},
        {"UPDATE r SET body = body || '?'", kAll, kRows}, // a difference without a run
        {"", "SELECT id, body FROM r ORDER BY id DESC", kRows}, // another statement: no base
        {"UPDATE r SET body = body || '!' WHERE id % 2 = 0",
         "SELECT id, body FROM r ORDER BY id DESC", kRows},
    };
    std::string token;
    std::string lastQuery;
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.change) + " / " + step.query);
        if (*step.change != '\0') {
            execute(step.change);
        }
        json reply;
        const auto rows = selectReusing(step.query, lastQuery == step.query ? token : "", reply);
        EXPECT_EQ(rows, select(step.query));
        EXPECT_LE(entriesOf(reply).size(), step.maxEntries);
        // Whole, the 300 rows come by column; a difference comes as rows and runs.
        EXPECT_EQ(reply.contains("byColumn"), !reply.contains("base"));
        ASSERT_TRUE(reply.contains("token"));
        EXPECT_NE(reply["token"], token);
        token = reply["token"];
        lastQuery = step.query;
    }
}

TEST_F(ReusedResults, RepeatedTextsTravelOnceAndOnlyThoseOfRowsSent) {
    // Three folders for 300 rows, one in ten without; the body is different in every row.
    execute("ALTER TABLE r ADD COLUMN folder TEXT");
    execute("UPDATE r SET folder = CASE WHEN id % 10 = 0 THEN NULL ELSE 'папка ' || (id % 3) END");
    const std::string query = "SELECT id, folder, body, NULL AS gone FROM r";
    json reply;
    auto rows = selectReusing(query, "", reply);
    EXPECT_EQ(rows, select(query));
    ASSERT_TRUE(reply.contains("texts"));
    EXPECT_EQ(reply["texts"][0], nullptr); // numbers are never shared
    EXPECT_EQ(reply["texts"][1].size(), 3U);
    EXPECT_EQ(reply["texts"][2], nullptr); // nor texts that seldom repeat
    EXPECT_EQ(reply["texts"][3], nullptr); // nor a column of nothing but NULL
    EXPECT_TRUE(reply["byColumn"][1][1].is_number());
    EXPECT_TRUE(reply["byColumn"][1][9].is_null()); // id 10

    // A reply of a few changed rows shares nothing: a list of every folder would outweigh them.
    execute("UPDATE r SET folder = 'папка 1' WHERE id = 7");
    rows = selectReusing(query, reply["token"], reply);
    EXPECT_EQ(rows, select(query));
    EXPECT_FALSE(reply.contains("texts"));
    // A change to every row shares again.
    execute("UPDATE r SET folder = 'другая ' || (id % 2) WHERE folder IS NOT NULL");
    rows = selectReusing(query, reply["token"], reply);
    EXPECT_EQ(rows, select(query));
    EXPECT_EQ(reply["texts"][1], json::parse(R"(["другая 1","другая 0"])"));
}

TEST_F(ReusedResults, IdleConnectionsLetTheirCachedPagesGo) {
    const auto rows = select(kAll);
    EXPECT_GT(bridge.cacheBytes(), 100U * 1024U); // the table's pages, ~190 KB
    // The connection stays loaded; the next select reads the pages again and must return the same
    // rows.
    bridge.releaseCaches();
    EXPECT_LT(bridge.cacheBytes(), 16U * 1024U);
    EXPECT_EQ(select(kAll), rows);
}

TEST_F(ReusedResults, ClosingTheConnectionForgetsItsResults) {
    json reply;
    selectReusing(kAll, "", reply);
    const std::string token = reply["token"];
    ASSERT_TRUE(call("plugin:sql|close", {{"db", kDb}}));
    ASSERT_TRUE(call("plugin:sql|load", {{"db", kDb}}));
    // The token was valid before the close. Although the database has the same name and the same
    // rows, the new connection must answer in full.
    selectReusing(kAll, token, reply);
    EXPECT_FALSE(reply.contains("base"));
}

TEST_F(ReusedResults, MovedRowsAreFoundAndUnknownBasesIgnored) {
    json reply;
    selectReusing(kAll, "", reply);
    const std::string token = reply["token"];
    // A row deleted before others shifts them: they must still be found, not resent.
    execute("DELETE FROM r WHERE id = 1");
    auto rows = selectReusing(kAll, token, reply);
    EXPECT_EQ(rows, select(kAll));
    // Id 1 was held row 0. The other 299 rows are unchanged, only one position earlier, and fit
    // into a single run from 1 up to 300.
    EXPECT_EQ(reply["rows"], json::parse(R"([{"from":1,"to":300}])"));

    for (const auto& base : {token, std::string("someone-else-7")}) {
        SCOPED_TRACE(base);
        rows = selectReusing(kAll, base, reply); // `token` was replaced by the last reply
        // An unusable base is not an error: the reply comes without one and carries all rows in
        // full.
        EXPECT_FALSE(reply.contains("base"));
        EXPECT_EQ(rows, select(kAll));
    }
}

TEST_F(ReusedResults, ABaseUnderOtherColumnNamesIsNotUsed) {
    json reply;
    selectReusing("SELECT * FROM r", "", reply);
    const std::string token = reply["token"];
    // The same statement now names its columns differently, while every row's values are
    // unchanged: runs of the held rows would hand out the old names.
    execute("ALTER TABLE r RENAME COLUMN body TO text");
    const auto rows = selectReusing("SELECT * FROM r", token, reply);
    EXPECT_FALSE(reply.contains("base"));
    // The comparison covers column names as well as values, so rows rebuilt under the old name
    // would differ.
    EXPECT_EQ(rows, select("SELECT * FROM r"));
    EXPECT_TRUE(rows[0].contains("text"));
}

TEST_F(ReusedResults, SmallOrFewRowResultsTravelWholeWithoutAToken) {
    json reply;
    const auto rows = selectReusing("SELECT id FROM r WHERE id < 5", "", reply);
    // Comparing the whole reply also shows that it has neither a token nor a base.
    EXPECT_EQ(reply, json::parse(R"({"columns":["id"],"rows":[[1],[2],[3],[4]]})"));
    EXPECT_EQ(rows, select("SELECT id FROM r WHERE id < 5"));
    // One long row is large but not a list: keeping it could push a list out.
    const auto longRow = "SELECT group_concat(body) AS all_bodies FROM r";
    selectReusing(longRow, "", reply);
    EXPECT_FALSE(reply.contains("token"));
    // The size check shows that the token is missing because of the single row, not because the
    // result was small.
    EXPECT_GT(reply.dump().size(), 128U * 1024U);
    EXPECT_EQ(errorOf("plugin:sql|select", {{"db", kDb}, {"query", kAll}, {"reuse", 1}}),
              "plugin:sql|select: argument 'reuse' must be a text");
}

} // namespace
} // namespace noctavo
