#include "sql_bridge.hpp"

#include "backups.hpp"
#include "json_writer.hpp"
#include "search_ranking.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <system_error>

namespace noctavo {
namespace {

// Stripped to get the file name, but kept in the key of `pools_`, so callers pass the whole string
// each time.
constexpr std::string_view kConnectionPrefix = "sqlite:";
// How long a statement waits for a lock held by another connection before SQLite reports it as
// busy.
constexpr int kBusyTimeoutMs = 10000;
// Limits the connections kept idle, not those open at once: when none is idle, another is opened.
constexpr std::size_t kMaxIdleConnections = 4;

// If a statement were still open, sqlite3_close_v2 would put off the real close until it is
// finalized, where sqlite3_close would refuse.
struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// The message belongs to the latest call on the connection, so this has to come before anything
// else is run on it.
Error sqliteError(sqlite3* db) {
    return fail(sqlite3_errmsg(db));
}

// VACUUM INTO attaches its target. Only a new file named like a backup, directly in the
// "backups" folder beside this database, may be written that way.
bool isBackupTarget(sqlite3* db, const char* target) {
    // An in-memory or temporary database has an empty file name, hence no folder beside it to hold
    // backups.
    const char* main = sqlite3_db_filename(db, "main");
    if (target == nullptr || main == nullptr || *main == '\0') {
        return false;
    }
    std::error_code ec;
    const std::filesystem::path file(target);
    // Resolving links and ".." in both paths lets two spellings of one folder compare equal; parts
    // that do not exist yet are accepted as written.
    const auto folder = std::filesystem::weakly_canonical(file.parent_path(), ec);
    const auto backups = std::filesystem::weakly_canonical(
        std::filesystem::path(main).parent_path() / "backups", ec);
    // symlink_status looks at the link itself, so a dangling link counts as existing and is
    // refused instead of being written through.
    return !ec && folder == backups && isValidBackupName(file.filename().string()) &&
           !std::filesystem::exists(std::filesystem::symlink_status(file, ec));
}

// The bridge runs whatever SQL the page sends, so the page must not be able to reach
// other files (ATTACH) or load native code; everything else is the interface's business.
int authorize(void* user, int action, const char* first, const char*, const char*, const char*) {
    // For an ATTACH, SQLite passes the file name as the first argument. `user` is the connection
    // itself, as given to sqlite3_set_authorizer.
    if (action == SQLITE_ATTACH && isBackupTarget(static_cast<sqlite3*>(user), first)) {
        return SQLITE_OK;
    }
    if (action == SQLITE_ATTACH || action == SQLITE_DETACH) {
        return SQLITE_DENY;
    }
    return SQLITE_OK;
}

// Opens the file, creating it if absent, and applies the settings that belong to a connection and
// not to the file. Each pooled connection has to pass through here, since the ranking function,
// the timeout and the authorizer are not shared between connections.
Result<Connection> openConnection(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    // NOMUTEX drops SQLite's own locking around the connection, so just one thread may use it at a
    // time; leasing it to one holder keeps that rule.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    // Wrapped before the result is checked, because SQLite usually hands back a handle even on
    // failure: it must be closed, and it holds the error message.
    Connection db(raw);
    if (rc != SQLITE_OK) {
        if (!db) {
            return fail("out of memory opening " + file.string());
        }
        return fail("unable to open " + file.string() + ": " + sqlite3_errmsg(db.get()));
    }
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    // WAL lets list reads run beside a save; FULL keeps every committed statement on disk
    // even if the machine loses power right after. The file is not mapped: list reloads read
    // small indexes, while mapped pages count as the process's own memory, and each page read
    // maps its neighbours too, so a reload touching pages spread over the file held most of it.
    char* message = nullptr;
    if (sqlite3_exec(db.get(), "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr,
                     nullptr, &message) != SQLITE_OK) {
        // The text is copied before the message is freed, as SQLite allocated it and the error
        // below still needs it.
        std::string text = message ? message : sqlite3_errmsg(db.get());
        sqlite3_free(message);
        return fail("unable to open " + file.string() + ": " + text);
    }
    if (auto ranking = registerSearchRanking(db.get()); !ranking) {
        return fail("unable to open " + file.string() + ": " + ranking.error().message);
    }
    // The raw pointer stays valid as the authorizer's argument when the Connection is moved,
    // because moving the owner does not move the sqlite3 object.
    sqlite3_set_authorizer(db.get(), authorize, db.get());
    return db;
}

// Accepts ASCII letters, digits, ".", "_" and "-", up to 255 bytes. Without separators, and with a
// leading dot refused (so neither "." nor ".."), the name stays directly inside the folder it is
// joined to: "notes.db" passes, "a/b.db" and ".notes" do not.
bool isValidFileName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name.front() == '.') {
        return false;
    }
    for (char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

// Names the kinds that bindValues refuses, for its error message; text, numbers and null do not
// get here from there.
std::string_view kindName(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::boolean:
        return "boolean";
    case nlohmann::json::value_t::array:
        return "array";
    case nlohmann::json::value_t::object:
        return "object";
    case nlohmann::json::value_t::binary:
        return "binary";
    default:
        return "unknown";
    }
}

// Placeholders are "$N" and bind values[N-1] wherever they stand, however often.
Result<void> bindValues(sqlite3_stmt* statement, const nlohmann::json& values) {
    // Missing values count as an empty list, so a statement without placeholders can be run with
    // null.
    static const nlohmann::json kNoValues = nlohmann::json::array();
    const nlohmann::json& list = values.is_null() ? kNoValues : values;
    if (!list.is_array()) {
        return fail("values must be an array");
    }
    // The whole list is checked before anything is bound, so a bad value is reported even if no
    // placeholder uses it.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& value = list[i];
        if (!value.is_null() && !value.is_string() && !value.is_number()) {
            return fail("values[" + std::to_string(i) + "] is a " + std::string(kindName(value)) +
                        "; only text, numbers and null can be bound");
        }
    }
    // SQLite numbers parameters by first appearance and gives repeats of a name one index. In "$2,
    // $1, $2" parameter 1 is named $2 and parameter 2 is named $1, so the value is chosen by the
    // number in the name, not by the index.
    const int count = sqlite3_bind_parameter_count(statement);
    for (int parameter = 1; parameter <= count; ++parameter) {
        // A bare "?" has no name and comes back as null; it is given the name "?" so that the
        // check below refuses it.
        const char* rawName = sqlite3_bind_parameter_name(statement, parameter);
        const std::string_view name = rawName ? rawName : "?";
        std::size_t number = 0;
        const char* digits = name.data() + 1;
        const char* end = name.data() + name.size();
        const auto parsed = std::from_chars(digits, end, number);
        // The digits must fill the rest of the name and start with 1 to 9: "$12" passes, while
        // "$0", "$01", "$1a", ":1" and a number too large for size_t are refused.
        if (name.size() < 2 || name.front() != '$' || parsed.ec != std::errc() ||
            parsed.ptr != end || number == 0 || digits[0] == '0') {
            return fail("unsupported placeholder " + std::string(name) + "; use $1, $2, …");
        }
        // Too few values is an error; surplus values are accepted and left unbound.
        if (number > list.size()) {
            return fail("placeholder " + std::string(name) +
                        " has no value: " + std::to_string(list.size()) + " given");
        }
        const auto& value = list[number - 1];
        int rc = SQLITE_OK;
        if (value.is_null()) {
            rc = sqlite3_bind_null(statement, parameter);
        } else if (value.is_string()) {
            const auto& text = value.get_ref<const std::string&>();
            // SQLITE_TRANSIENT makes SQLite take its own copy, so the statement can be stepped
            // later without depending on the JSON text.
            rc = sqlite3_bind_text64(statement, parameter, text.data(), text.size(),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
        } else if (value.is_number_integer()) {
            rc = sqlite3_bind_int64(statement, parameter, value.get<std::int64_t>());
        } else if (value.is_number_unsigned()) {
            rc = sqlite3_bind_double(statement, parameter, value.get<double>());
        } else {
            // JSON has one number kind: a whole number written as 3.0 is still a whole number.
            const double number = value.get<double>();
            // Up to this limit a double holds every whole number exactly, so the conversion loses
            // nothing: 3.0 is bound as the integer 3, while 0.5 and 1e300 stay doubles.
            constexpr double kExactIntegerLimit = 9007199254740992.0; // 2^53
            if (std::trunc(number) == number && std::fabs(number) <= kExactIntegerLimit) {
                rc = sqlite3_bind_int64(statement, parameter, static_cast<std::int64_t>(number));
            } else {
                rc = sqlite3_bind_double(statement, parameter, number);
            }
        }
        if (rc != SQLITE_OK) {
            return sqliteError(sqlite3_db_handle(statement));
        }
    }
    return {};
}

// Semicolons count as blank too, so "SELECT 1;;" passes as a single statement.
bool onlyWhitespace(const char* text) {
    for (; *text != '\0'; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r' && *text != ';') {
            return false;
        }
    }
    return true;
}

// Prepares exactly one statement: a second one after it would run unseen by anyone
// reviewing the first, so it is refused rather than ignored.
Result<Statement> prepareSingle(sqlite3* db, std::string_view sql) {
    // SQLite stops reading at a NUL, so text behind it would be neither compiled nor noticed. The
    // keys built by selectReusing also rely on the SQL holding none.
    if (sql.find('\0') != std::string_view::npos) {
        return fail("the query contains a NUL character");
    }
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    // The length is passed because a string_view need not end in a NUL.
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), 0, &raw, &tail) !=
        SQLITE_OK) {
        return sqliteError(db);
    }
    Statement statement(raw);
    // Empty text or a lone comment compiles without error but yields no statement.
    if (!statement) {
        return fail("the query holds no SQL statement");
    }
    const char* sqlEnd = sql.data() + sql.size();
    if (tail != nullptr && tail < sqlEnd) {
        // The copy supplies the terminating NUL that both onlyWhitespace and the -1 length below
        // depend on.
        const std::string rest(tail, sqlEnd);
        if (!onlyWhitespace(rest.c_str())) {
            sqlite3_stmt* next = nullptr;
            // Compiling the rest tells a trailing comment from more SQL. After "SELECT 1; -- note"
            // it yields no statement and passes; after "SELECT 1; DELETE FROM t" it yields a
            // statement or an error, and both are refused. What is compiled here is never stepped.
            const int rc = sqlite3_prepare_v2(db, rest.c_str(), -1, &next, nullptr);
            Statement nextStatement(next);
            if (rc != SQLITE_OK || nextStatement) {
                return fail("only one SQL statement per call is allowed");
            }
        }
    }
    return statement;
}

// Results kept for reuse are known by connection, statement and values, in that order.
std::string reuseKeyPrefix(std::string_view connection) {
    // The NUL marks where the connection ends. Without it the prefix for "sqlite:a" would also
    // match keys of "sqlite:ab".
    std::string prefix(connection);
    prefix.push_back('\0');
    return prefix;
}

} // namespace

// Shared by the bridge and every lease: loading a connection again replaces its pool while
// statements on the old one may still be running, and those give their connections back to
// the pool they came from.
class ConnectionPool : public std::enable_shared_from_this<ConnectionPool> {
  public:
    explicit ConnectionPool(std::filesystem::path file) : file_(std::move(file)) {}

    class Lease {
      public:
        Lease(std::shared_ptr<ConnectionPool> pool, Connection connection)
            : pool_(std::move(pool)), connection_(std::move(connection)) {}
        Lease(Lease&&) = default;
        Lease& operator=(Lease&&) = default;
        ~Lease() {
            if (pool_ && connection_) {
                pool_->giveBack(std::move(connection_));
            }
        }
        sqlite3* get() const { return connection_.get(); }

      private:
        std::shared_ptr<ConnectionPool> pool_;
        Connection connection_;
    };

    // Idle connections only: one in use keeps its pages until it is given back.
    void releaseIdleCaches() {
        // Held for the whole loop so that no connection is lent out while it is being trimmed
        // here; the connections have no locking of their own.
        std::lock_guard lock(mutex_);
        for (const auto& connection : idle_) {
            sqlite3_db_release_memory(connection.get());
        }
    }

    // Adds up the page cache of the idle connections; those on loan are left out, as reading them
    // could clash with the thread using them.
    std::size_t idleCacheBytes() {
        std::lock_guard lock(mutex_);
        std::size_t bytes = 0;
        for (const auto& connection : idle_) {
            int current = 0;
            int highest = 0;
            sqlite3_db_status(connection.get(), SQLITE_DBSTATUS_CACHE_USED, &current, &highest, 0);
            bytes += static_cast<std::size_t>(current);
        }
        return bytes;
    }

    // Opens `count` connections (as many as may idle, at most), each with the schema read: the
    // first statement on a new connection parses every table and index, 4 ms with ours.
    Result<void> warm(std::size_t count) {
        std::vector<Connection> opened;
        for (std::size_t i = 0; i < std::min(count, kMaxIdleConnections); ++i) {
            auto connection = openConnection(file_);
            if (!connection) {
                return connection.error();
            }
            char* message = nullptr;
            if (sqlite3_exec(connection.value().get(), "SELECT count(*) FROM sqlite_schema",
                             nullptr, nullptr, &message) != SQLITE_OK) {
                std::string text = message ? message : "the schema could not be read";
                sqlite3_free(message);
                return fail("unable to open " + file_.string() + ": " + text);
            }
            opened.push_back(std::move(connection).value());
        }
        for (auto& connection : opened) {
            giveBack(std::move(connection));
        }
        return {};
    }

    Result<Lease> acquire() {
        {
            std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                Connection connection = std::move(idle_.back());
                idle_.pop_back();
                return Lease(shared_from_this(), std::move(connection));
            }
        }
        auto opened = openConnection(file_);
        if (!opened) {
            return opened.error();
        }
        return Lease(shared_from_this(), std::move(opened).value());
    }

  private:
    void giveBack(Connection connection) {
        std::lock_guard lock(mutex_);
        // When the idle list is full, the connection is not stored and closes as the parameter is
        // destroyed.
        if (idle_.size() < kMaxIdleConnections) {
            idle_.push_back(std::move(connection));
        }
    }

    std::filesystem::path file_;
    std::mutex mutex_;
    std::vector<Connection> idle_;
};

// A prepared, bound statement and the pooled connection it runs on. Members are destroyed
// in reverse order, so the statement is finalized before the connection returns to the pool.
struct SqlBridge::BoundStatement {
    ConnectionPool::Lease lease;
    Statement statement;
};

// Any early return gives the connection back through the lease. `statement` is declared after
// `lease`, so here too it is finalized before the connection becomes available to others.
Result<SqlBridge::BoundStatement> SqlBridge::prepareBound(std::string_view connection,
                                                          std::string_view sql,
                                                          const nlohmann::json& values) {
    auto pool = poolFor(connection);
    if (!pool) {
        return pool.error();
    }
    auto lease = pool.value()->acquire();
    if (!lease) {
        return lease.error();
    }
    auto statement = prepareSingle(lease.value().get(), sql);
    if (!statement) {
        return statement.error();
    }
    if (auto bound = bindValues(statement.value().get(), values); !bound) {
        return bound.error();
    }
    return BoundStatement{std::move(lease).value(), std::move(statement).value()};
}

SqlBridge::SqlBridge(std::filesystem::path appDirectory) : appDirectory_(std::move(appDirectory)) {}
SqlBridge::~SqlBridge() = default;

Result<std::filesystem::path> SqlBridge::fileFor(std::string_view connection) const {
    if (!connection.starts_with(kConnectionPrefix) ||
        !isValidFileName(connection.substr(kConnectionPrefix.size()))) {
        return fail("invalid database " + std::string(connection) +
                    ": expected sqlite: followed by a plain file name");
    }
    if (appDirectory_.empty()) {
        return fail("unable to open " + std::string(connection) +
                    ": the application directory is unknown");
    }
    std::error_code ec;
    std::filesystem::create_directories(appDirectory_, ec);
    if (ec) {
        return fail("unable to create the application directory " + appDirectory_.string() + ": " +
                    ec.message());
    }
    return appDirectory_ / std::string(connection.substr(kConnectionPrefix.size()));
}

Result<void> SqlBridge::preopen(std::string_view connection, std::size_t connections) {
    auto file = fileFor(connection);
    if (!file) {
        return file.error();
    }
    auto pool = std::make_shared<ConnectionPool>(std::move(file).value());
    if (auto warmed = pool->warm(connections); !warmed) {
        return warmed.error();
    }
    std::lock_guard lock(mutex_);
    // A load that came first has its own pool, which stays.
    if (pools_.try_emplace(std::string(connection), std::move(pool)).second) {
        preopened_.emplace(connection);
    }
    return {};
}

Result<std::string> SqlBridge::load(std::string_view connection) {
    {
        std::lock_guard lock(mutex_);
        if (const auto found = preopened_.find(connection); found != preopened_.end()) {
            preopened_.erase(found);
            return std::string(connection);
        }
    }
    auto file = fileFor(connection);
    if (!file) {
        return file.error();
    }
    auto pool = std::make_shared<ConnectionPool>(std::move(file).value());
    {
        // Opening one connection now turns a bad file into a load error, not a later surprise.
        auto first = pool->acquire();
        if (!first) {
            return first.error();
        }
    }
    std::lock_guard lock(mutex_);
    pools_[std::string(connection)] = std::move(pool);
    return std::string(connection);
}

Result<std::shared_ptr<ConnectionPool>> SqlBridge::poolFor(std::string_view connection) {
    std::lock_guard lock(mutex_);
    const auto found = pools_.find(connection);
    // Opened ahead, a database is still not there for the page until it loads it.
    if (found == pools_.end() || preopened_.contains(connection)) {
        return fail("database " + std::string(connection) + " not loaded");
    }
    return found->second;
}

Result<void> SqlBridge::close(std::string_view connection) {
    std::lock_guard lock(mutex_);
    const auto found = pools_.find(connection);
    if (found == pools_.end() || preopened_.contains(connection)) {
        return fail("database " + std::string(connection) + " not loaded");
    }
    pools_.erase(found);
    reuse_.forget(reuseKeyPrefix(connection));
    return {};
}

Result<ExecuteOutcome> SqlBridge::execute(std::string_view connection, std::string_view sql,
                                          const nlohmann::json& values) {
    auto bound = prepareBound(connection, sql, values);
    if (!bound) {
        return bound.error();
    }
    sqlite3* db = bound.value().lease.get();
    sqlite3_stmt* statement = bound.value().statement.get();
    // Taken before stepping, because the difference afterwards shows whether this statement
    // changed any rows.
    const auto totalBefore = sqlite3_total_changes64(db);
    int rc = SQLITE_ROW;
    // Rows are discarded, but the statement must still be stepped to SQLITE_DONE to complete its
    // work.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        return sqliteError(db);
    }
    ExecuteOutcome outcome;
    // sqlite3_changes keeps the count of the last data change, even across later DDL, so it
    // is only this statement's own count when the connection's total moved.
    outcome.rowsAffected = sqlite3_total_changes64(db) != totalBefore ? sqlite3_changes64(db) : 0;
    // SQLite keeps this per connection and does not reset it, so after anything but an INSERT it
    // reflects an earlier insert, or 0 if there was none.
    outcome.lastInsertId = sqlite3_last_insert_rowid(db);
    return outcome;
}

namespace {

// Each column's name already written as `"name":`, so rows only append values.
std::vector<std::string> columnKeys(sqlite3_stmt* statement) {
    // The names are escaped once per query instead of once per row.
    const int columns = sqlite3_column_count(statement);
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(columns));
    for (int column = 0; column < columns; ++column) {
        std::string key;
        const char* name = sqlite3_column_name(statement, column);
        json::appendString(key, name ? name : "");
        key.push_back(':');
        keys.push_back(std::move(key));
    }
    return keys;
}

// Gives `["id","name"]` for a query of those two columns. Rows written as arrays are matched to it
// by position, so two columns of the same name stay distinct.
std::string columnNames(sqlite3_stmt* statement) {
    std::string names = "[";
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        if (column > 0) {
            names.push_back(',');
        }
        const char* name = sqlite3_column_name(statement, column);
        json::appendString(names, name ? name : "");
    }
    names.push_back(']');
    return names;
}

void appendValue(std::string& out, sqlite3_stmt* statement, int index) {
    // The type is that of the value in this row, not of the column's declaration, so one column
    // may yield numbers in some rows and text in others.
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
        json::appendInteger(out, sqlite3_column_int64(statement, index));
        break;
    case SQLITE_FLOAT:
        json::appendNumber(out, sqlite3_column_double(statement, index));
        break;
    case SQLITE_TEXT: {
        // The text is fetched before its size: fetching may convert the value, and the byte count
        // then refers to the converted UTF-8. Using that size keeps text with embedded NULs whole.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, index));
        json::appendString(out, std::string_view(text ? text : "", size));
        break;
    }
    case SQLITE_BLOB: {
        // No table stores blobs; if one appears it travels as its byte values.
        const auto* bytes =
            static_cast<const unsigned char*>(sqlite3_column_blob(statement, index));
        // An empty blob has size 0 and possibly a null pointer; the loop then does not run and the
        // result is []. Bytes 1 and 255 become [1,255].
        const int size = sqlite3_column_bytes(statement, index);
        out.push_back('[');
        for (int i = 0; i < size; ++i) {
            if (i > 0) {
                out.push_back(',');
            }
            json::appendInteger(out, bytes[i]);
        }
        out.push_back(']');
        break;
    }
    default:
        out.append("null");
        break;
    }
}

// `keys` must come from columnKeys for the same statement, since a key's position is used as the
// column index.
void appendObjectRow(std::string& out, sqlite3_stmt* statement,
                     const std::vector<std::string>& keys) {
    out.push_back('{');
    for (std::size_t column = 0; column < keys.size(); ++column) {
        if (column > 0) {
            out.push_back(',');
        }
        out.append(keys[column]);
        appendValue(out, statement, static_cast<int>(column));
    }
    out.push_back('}');
}

void appendArrayRow(std::string& out, sqlite3_stmt* statement, int columns,
                    std::vector<std::size_t>* cellEnds = nullptr) {
    out.push_back('[');
    for (int column = 0; column < columns; ++column) {
        if (column > 0) {
            out.push_back(',');
        }
        appendValue(out, statement, column);
        if (cellEnds != nullptr) {
            cellEnds->push_back(out.size());
        }
    }
    out.push_back(']');
}

// Steps a bound statement to its end, handing each row to `onRow`.
template <typename Bound, typename OnRow>
Result<void> stepRows(Bound& bound, OnRow onRow) {
    sqlite3_stmt* statement = bound.statement.get();
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        // `onRow` has to read what it needs at once, as the next step invalidates the row's text
        // and blob pointers.
        onRow(statement);
    }
    // An error can come after some rows have been handed over, so the caller's output may then be
    // incomplete.
    if (rc != SQLITE_DONE) {
        return sqliteError(bound.lease.get());
    }
    return {};
}

} // namespace

// Appends the rows as objects with commas between them but no brackets, such as {"id":1},{"id":2};
// the caller encloses them. On failure `out` may already hold some rows.
Result<void> SqlBridge::appendRows(std::string_view connection, std::string_view sql,
                                   const nlohmann::json& values, std::string& out) {
    auto bound = prepareBound(connection, sql, values);
    if (!bound) {
        return bound.error();
    }
    const auto keys = columnKeys(bound.value().statement.get());
    // Commas depend on this call's own rows and not on whether `out` is empty, so the caller may
    // already have written an opening bracket.
    bool first = true;
    return stepRows(bound.value(), [&](sqlite3_stmt* statement) {
        if (!first) {
            out.push_back(',');
        }
        first = false;
        appendObjectRow(out, statement, keys);
    });
}

Result<void> SqlBridge::collectRows(std::string_view connection, std::string_view sql,
                                    const nlohmann::json& values, RowSet& rows) {
    auto bound = prepareBound(connection, sql, values);
    if (!bound) {
        return bound.error();
    }
    rows.columns = columnNames(bound.value().statement.get());
    const int columns = sqlite3_column_count(bound.value().statement.get());
    rows.columnCount = static_cast<std::size_t>(columns);
    return stepRows(bound.value(), [&](sqlite3_stmt* statement) {
        appendArrayRow(rows.text, statement, columns, &rows.cellEnds);
        rows.ends.push_back(rows.text.size());
    });
}

// No rows gives "[]". On failure the partly written text is dropped and just the error is
// returned.
Result<std::string> SqlBridge::select(std::string_view connection, std::string_view sql,
                                      const nlohmann::json& values) {
    std::string out = "[";
    if (auto written = appendRows(connection, sql, values, out); !written) {
        return written.error();
    }
    out.push_back(']');
    return out;
}

Result<std::string> SqlBridge::selectReusing(std::string_view connection, std::string_view sql,
                                             const nlohmann::json& values, std::string_view base) {
    // The connection is back in its pool once the rows are written, before the reply is.
    RowSet rows;
    if (auto written = collectRows(connection, sql, values, rows); !written) {
        return written.error();
    }
    // The key is connection, NUL, SQL, NUL, values. The query has already succeeded by now, so the
    // SQL is known to hold no NUL that could blur the parts.
    std::string key = reuseKeyPrefix(connection);
    key.append(sql);
    key.push_back('\0');
    // Null and an empty array bind alike, so they share a key. With `replace`, invalid UTF-8 in a
    // value is substituted instead of making dump throw.
    key.append(values.is_null()
                   ? "[]"
                   : values.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return reuse_.reply(key, base, std::move(rows));
}

// Copies the owners under the lock so callers can walk the pools without it; a pool closed
// meanwhile lives on until the copy is gone.
std::vector<std::shared_ptr<ConnectionPool>> SqlBridge::allPools() {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<ConnectionPool>> pools;
    for (const auto& [connection, pool] : pools_) {
        pools.push_back(pool);
    }
    return pools;
}

// Frees cached pages but keeps the connections open, so the next query pays for reading pages
// again and not for reopening the file.
void SqlBridge::releaseCaches() {
    for (const auto& pool : allPools()) {
        pool->releaseIdleCaches();
    }
}

// The pools are measured one after another, each under its own lock, so the sum is an estimate
// while queries are running.
std::size_t SqlBridge::cacheBytes() {
    std::size_t bytes = 0;
    for (const auto& pool : allPools()) {
        bytes += pool->idleCacheBytes();
    }
    return bytes;
}

} // namespace noctavo
