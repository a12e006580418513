#include "core/host_message.hpp"

#include <nlohmann/json.hpp>

namespace noctavo {
namespace {

bool isTrue(const nlohmann::json& envelope, const char* key) {
    const auto field = envelope.find(key);
    return field != envelope.end() && field->is_boolean() && field->get<bool>();
}

} // namespace

Result<HostMessage> parseHostMessage(std::string_view text) {
    auto envelope = nlohmann::json::parse(text, nullptr, false);
    if (envelope.is_discarded() || !envelope.is_object()) {
        return fail("malformed host message: not a JSON object");
    }
    HostMessage message;
    if (isTrue(envelope, "releaseHeld")) {
        message.releasesHeld = true;
        return message;
    }
    const auto cmd = envelope.find("cmd");
    if (cmd == envelope.end() || !cmd->is_string()) {
        return fail("malformed host message: no command name");
    }
    message.command = cmd->get<std::string>();
    if (const auto args = envelope.find("args"); args != envelope.end()) {
        message.argsJson = args->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    message.holdIfLarge = isTrue(envelope, "holdIfLarge");
    return message;
}

} // namespace noctavo
