/*
 * Maps command names to handlers and turns the text of a call into the JSON object a handler
 * receives. Registration has to finish before calls arrive from several threads, because the table
 * has no lock. An unknown name, bad arguments and a thrown std::exception all come back as error
 * values.
 */
#include "command_router.hpp"

#include <nlohmann/json.hpp>

namespace noctavo {

Result<void> CommandRouter::add(std::string name, CommandHandler handler) {
    // Checked before the moves below, while `name` is still intact for the message; emplace alone
    // would silently keep the first handler.
    if (handlers_.contains(name)) {
        return fail("command " + name + " is already registered");
    }
    handlers_.emplace(std::move(name), std::move(handler));
    return {};
}

bool CommandRouter::has(std::string_view name) const {
    return handlers_.find(name) != handlers_.end();
}

Result<std::string> CommandRouter::dispatch(std::string_view name,
                                            std::string_view argsJson) const {
    const auto found = handlers_.find(name);
    if (found == handlers_.end()) {
        return fail("unknown command: " + std::string(name));
    }
    nlohmann::json args = nlohmann::json::object();
    if (argsJson.find_first_not_of(" \t\r\n") != std::string_view::npos) {
        args = nlohmann::json::parse(argsJson, nullptr, /*allow_exceptions=*/false);
        if (args.is_discarded()) {
            return fail("arguments of " + std::string(name) + " are not valid JSON");
        }
        // A literal null counts as no arguments, like blank text; arrays and scalars are refused,
        // since handlers look values up by key.
        if (args.is_null()) {
            args = nlohmann::json::object();
        }
        if (!args.is_object()) {
            return fail("arguments of " + std::string(name) + " must be a JSON object");
        }
    }
    try {
        return found->second(args);
    } catch (const std::exception& e) {
        // Handlers report failures as values; this only keeps an unexpected throw (say,
        // an allocation failure) from taking down the worker that ran it.
        return fail(std::string(name) + " failed: " + e.what());
    }
}

} // namespace noctavo
