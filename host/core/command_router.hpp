#pragma once

#include "result.hpp"

#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace noctavo {

// A command takes the parsed arguments object and answers with JSON text, so that hot
// paths (row sets) can write their reply directly instead of building a JSON tree.
using CommandHandler = std::function<Result<std::string>(const nlohmann::json& args)>;

class CommandRouter {
  public:
    // A name may be registered once; a second registration is a programming error
    // reported as a value so the caller decides how loud to be.
    Result<void> add(std::string name, CommandHandler handler);

    // Parses `argsJson` (empty text means no arguments) and runs the named command.
    // Safe to call from several threads at once: the table is read-only after start-up.
    Result<std::string> dispatch(std::string_view name, std::string_view argsJson) const;

    bool has(std::string_view name) const;

  private:
    std::map<std::string, CommandHandler, std::less<>> handlers_;
};

} // namespace noctavo
