#pragma once

#include "result.hpp"
#include "result_reuse.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace noctavo {

class ConnectionPool;

// The connection text of the interface's own database.
inline constexpr std::string_view kAppDatabase = "sqlite:noctavo.db";

struct ExecuteOutcome {
    long long rowsAffected = 0;
    long long lastInsertId = 0;
};

// Runs the interface's SQL on database files inside the application directory. Each
// connection text ("sqlite:<file>") owns a small pool of connections to one file, so
// readers on worker threads do not queue behind each other; SQLite's locking orders writes.
class SqlBridge {
  public:
    explicit SqlBridge(std::filesystem::path appDirectory);
    ~SqlBridge();
    SqlBridge(const SqlBridge&) = delete;
    SqlBridge& operator=(const SqlBridge&) = delete;

    // Opens `connection` ahead of its first load, with `connections` connections ready: the
    // first load then takes it as it is. Any later load opens the file again, as one always did.
    Result<void> preopen(std::string_view connection, std::size_t connections);
    Result<std::string> load(std::string_view connection);
    Result<ExecuteOutcome> execute(std::string_view connection, std::string_view sql,
                                   const nlohmann::json& values);
    // Rows as the JSON array text the bridge sends back.
    Result<std::string> select(std::string_view connection, std::string_view sql,
                               const nlohmann::json& values);
    // The same rows as a reply that may refer to the caller's copy of this statement's last
    // result, the one issued under the token `base` (see ResultReuse).
    Result<std::string> selectReusing(std::string_view connection, std::string_view sql,
                                      const nlohmann::json& values, std::string_view base);
    Result<void> close(std::string_view connection);
    // Lets go of the pages that idle connections keep cached. A list query warms megabytes of
    // them on each of several connections; worth keeping while queries follow one another, not
    // for as long as the app then sits open.
    void releaseCaches();
    // Bytes of pages cached by idle connections.
    std::size_t cacheBytes();

  private:
    struct BoundStatement;
    // The file a connection text names, its folder made; an error for any other text.
    Result<std::filesystem::path> fileFor(std::string_view connection) const;
    Result<std::shared_ptr<ConnectionPool>> poolFor(std::string_view connection);
    std::vector<std::shared_ptr<ConnectionPool>> allPools();
    // One statement prepared and bound on a pooled connection of `connection`.
    Result<BoundStatement> prepareBound(std::string_view connection, std::string_view sql,
                                        const nlohmann::json& values);
    // Runs a select and appends each row to `out` as a JSON object, comma-separated.
    Result<void> appendRows(std::string_view connection, std::string_view sql,
                            const nlohmann::json& values, std::string& out);
    // Runs a select into `rows`: each row a JSON array of values, back to back.
    Result<void> collectRows(std::string_view connection, std::string_view sql,
                             const nlohmann::json& values, RowSet& rows);

    std::filesystem::path appDirectory_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<ConnectionPool>, std::less<>> pools_;
    // Opened by `preopen` and not yet loaded.
    std::set<std::string, std::less<>> preopened_;
    ResultReuse reuse_;
};

} // namespace noctavo
