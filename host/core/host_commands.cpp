/*
 * Builds the table of commands the page can call and registers it with the router. A typical
 * handler takes its text arguments from the JSON object, calls the SQL bridge, opener, backup or
 * update code, and writes the outcome as JSON text, passing errors on unchanged. The SQL handlers
 * keep only a reference to the bridge, so it must outlive the router; the other dependencies are
 * copied into the closures.
 */
#include "host_commands.hpp"

#include "backups.hpp"
#include "json_writer.hpp"
#include "sql_bridge.hpp"
#include "url_policy.hpp"
#include "version.hpp"

#include <nlohmann/json.hpp>

namespace noctavo {
namespace {

// A missing key and a value of another type give the same error, while an empty string passes.
// `command` serves only the error text.
Result<std::string> textArgument(const nlohmann::json& args, const char* key,
                                 std::string_view command) {
    const auto found = args.find(key);
    if (found == args.end() || !found->is_string()) {
        return fail(std::string(command) + ": argument '" + key + "' must be a text");
    }
    return found->get<std::string>();
}

// Returns a reference into `args`, or to a shared null when the key is absent, so large value
// lists are not copied. The result must not outlive `args`. The type is not checked here.
const nlohmann::json& valuesArgument(const nlohmann::json& args) {
    static const nlohmann::json kAbsent;
    const auto found = args.find("values");
    return found == args.end() ? kAbsent : *found;
}

std::string jsonText(std::string_view text) {
    std::string out;
    json::appendString(out, text);
    return out;
}

} // namespace

Result<void> registerHostCommands(CommandRouter& router, HostServices services,
                                  UpdateServices update) {
    // Names the bridge itself, not the `services` parameter, so the lambdas that capture it stay
    // valid after this function returns.
    SqlBridge& sql = services.sql;
    struct Entry {
        const char* name;
        CommandHandler handler;
    };
    const Entry table[] = {
        {"plugin:sql|load",
         [&sql](const nlohmann::json& args) -> Result<std::string> {
             auto db = textArgument(args, "db", "plugin:sql|load");
             if (!db) {
                 return db.error();
             }
             auto loaded = sql.load(db.value());
             if (!loaded) {
                 return loaded.error();
             }
             return jsonText(loaded.value());
         }},
        {"plugin:sql|execute",
         [&sql](const nlohmann::json& args) -> Result<std::string> {
             auto db = textArgument(args, "db", "plugin:sql|execute");
             auto query = textArgument(args, "query", "plugin:sql|execute");
             // Both arguments are read before either is tested; when both are bad, the error names
             // `db`.
             if (!db || !query) {
                 return !db ? db.error() : query.error();
             }
             auto outcome = sql.execute(db.value(), query.value(), valuesArgument(args));
             if (!outcome) {
                 return outcome.error();
             }
             // The reply is a pair, affected rows first: 3 rows and last id 42 give [3,42].
             std::string out = "[";
             json::appendInteger(out, outcome.value().rowsAffected);
             out.push_back(',');
             json::appendInteger(out, outcome.value().lastInsertId);
             out.push_back(']');
             return out;
         }},
        {"plugin:sql|select",
         [&sql](const nlohmann::json& args) -> Result<std::string> {
             auto db = textArgument(args, "db", "plugin:sql|select");
             auto query = textArgument(args, "query", "plugin:sql|select");
             if (!db || !query) {
                 return !db ? db.error() : query.error();
             }
             // A page that sends "reuse" (a token, or "" when it holds nothing) reads the
             // reply shape of ResultReuse; a bare array otherwise.
             const auto reuse = args.find("reuse");
             // Presence of the key chooses the reply shape, not its content: an empty "reuse"
             // still goes to selectReusing.
             if (reuse == args.end()) {
                 return sql.select(db.value(), query.value(), valuesArgument(args));
             }
             if (!reuse->is_string()) {
                 return fail("plugin:sql|select: argument 'reuse' must be a text");
             }
             // get_ref throws on a value that is not a string, so the check above must come first.
             // The reference points into `args`, which lives through the call.
             return sql.selectReusing(db.value(), query.value(), valuesArgument(args),
                                      reuse->get_ref<const std::string&>());
         }},
        {"plugin:sql|close",
         [&sql](const nlohmann::json& args) -> Result<std::string> {
             auto db = textArgument(args, "db", "plugin:sql|close");
             if (!db) {
                 return db.error();
             }
             if (auto closed = sql.close(db.value()); !closed) {
                 return closed.error();
             }
             // Success without a value is still answered with valid JSON text.
             return std::string("null");
         }},
        {"plugin:opener|open_url",
         [open = services.openUrl](const nlohmann::json& args) -> Result<std::string> {
             auto url = textArgument(args, "url", "plugin:opener|open_url");
             if (!url) {
                 return url.error();
             }
             // Naming the program to run would let the page start any executable.
             if (const auto with = args.find("with"); with != args.end() && !with->is_null()) {
                 // An explicit null counts as absent; other values, an empty string included, are
                 // refused.
                 return fail("plugin:opener|open_url: opening with a named program is not "
                             "supported");
             }
             auto checked = checkOpenableUrl(url.value());
             if (!checked) {
                 return checked.error();
             }
             // Opens the address returned by the policy check, not the raw argument, so what was
             // checked is what gets launched.
             if (auto opened = open(checked.value()); !opened) {
                 return opened.error();
             }
             return std::string("null");
         }},
        {"plugin:app|version",
         [](const nlohmann::json&) -> Result<std::string> { return jsonText(kAppVersion); }},
        {"backup_path",
         [folder = update.appDirectory](const nlohmann::json& args) -> Result<std::string> {
             auto name = textArgument(args, "name", "backup_path");
             if (!name) {
                 return name.error();
             }
             // More than a lookup: it prepares the folder and prunes old backups before the new
             // file exists, so asking for a path already has effects on disk.
             auto path = prepareBackupPath(folder, name.value());
             if (!path) {
                 return path.error();
             }
             return jsonText(path.value().string());
         }},
        {"update_check",
         [updater = update.updater](const nlohmann::json& args) -> Result<std::string> {
             // The command is registered even without an updater, so the page gets this answer
             // instead of an unknown command error. The captured shared_ptr keeps the settings
             // alive as long as the handler.
             if (!updater) {
                 return fail("Обновление недоступно в этой сборке");
             }
             return checkForUpdate(*updater, args);
         }},
        {"update_install",
         [updater = update.updater](const nlohmann::json& args) -> Result<std::string> {
             if (!updater) {
                 return fail("Обновление недоступно в этой сборке");
             }
             return installUpdate(*updater, args);
         }},
    };
    // Stops at the first name the router refuses; entries added before it stay registered. Running
    // this twice on one router fails at the first entry.
    for (const auto& entry : table) {
        if (auto added = router.add(entry.name, entry.handler); !added) {
            return added;
        }
    }
    return {};
}

} // namespace noctavo
