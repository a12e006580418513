#include "updater.hpp"

#include "update_manifest.hpp"
#include "update_signature.hpp"

#include <nlohmann/json.hpp>

namespace noctavo {
namespace {

// A manifest is a few kilobytes; a server sending more is not one.
constexpr std::size_t kManifestCap = 1 << 20;

constexpr const char* kNotNewer = "Эта версия не новее установленной";

Result<void> get(const UpdaterSettings& settings, std::string_view url, const HttpLimits& limits,
                 std::string& out, HttpFailure& kind) {
    kind = HttpFailure::Request;
    if (!settings.httpGet) {
        return fail("HTTP-клиент не задан");
    }
    return settings.httpGet(url, limits, out, kind);
}

} // namespace

Result<std::string> checkForUpdate(const UpdaterSettings& settings, const nlohmann::json& args) {
    std::string address = settings.manifestUrl;
    if (const auto given = args.find("manifestUrl"); given != args.end() && !given->is_null()) {
        if (!given->is_string()) {
            return fail("update_check: argument 'manifestUrl' must be a text");
        }
        if (!given->get_ref<const std::string&>().empty()) {
            address = given->get<std::string>();
        }
    }
    HttpLimits limits = settings.limits;
    limits.capBytes = std::min(limits.capBytes, kManifestCap);
    std::string body;
    HttpFailure kind = HttpFailure::Request;
    if (auto fetched = get(settings, address, limits, body, kind); !fetched) {
        return fail((kind == HttpFailure::Request ? "Сервер обновлений недоступен: "
                                                  : "Некорректный latest.json: ") +
                    fetched.error().message);
    }
    const auto parsed = nlohmann::json::parse(body, nullptr, false);
    if (parsed.is_discarded()) {
        return fail(body.size() >= kManifestCap ? "Некорректный latest.json: файл больше 1 МиБ"
                                                : "Некорректный latest.json: это не JSON");
    }
    auto manifest = readManifest(parsed);
    if (!manifest) {
        return fail("Некорректный latest.json: " + manifest.error().message);
    }
    if (!isNewerVersion(manifest.value().version, settings.currentVersion)) {
        return std::string("null");
    }
    return writeManifest(manifest.value());
}

Result<std::string> installUpdate(const UpdaterSettings& settings, const nlohmann::json& args) {
    const auto given = args.find("manifest");
    if (given == args.end()) {
        return fail("update_install: argument 'manifest' is missing");
    }
    auto manifest = readManifest(*given);
    if (!manifest) {
        return fail("Некорректный latest.json: " + manifest.error().message);
    }
    const UpdateManifest& offer = manifest.value();
    if (!isNewerVersion(offer.version, settings.currentVersion)) {
        return fail(kNotNewer);
    }
    auto executable = settings.executablePath
                          ? settings.executablePath()
                          : Result<std::filesystem::path>(fail("executable path unknown"));
    if (!executable) {
        return executable.error();
    }
    // The signed message is built in place: the file lands after "version\n", and the
    // bytes written to disk are exactly the tail of the buffer that was verified.
    std::string message = signedMessagePrefix(offer.version);
    const std::size_t fileStart = message.size();
    HttpFailure kind = HttpFailure::Request;
    if (auto fetched = get(settings, offer.url, settings.limits, message, kind); !fetched) {
        return fail((kind == HttpFailure::Request ? "Не удалось скачать обновление: "
                                                  : "Загрузка прервалась: ") +
                    fetched.error().message);
    }
    if (auto verified = verifyEd25519(settings.publicKey, message, offer.signature); !verified) {
        return verified.error();
    }
    if (!settings.files) {
        return fail("update_install: no file system");
    }
    const std::string_view file = std::string_view(message).substr(fileStart);
    if (auto swapped = swapExecutable(*settings.files, executable.value(), file); !swapped) {
        return swapped.error();
    }
    if (settings.exitProcess) {
        settings.exitProcess();
    }
    return std::string("null");
}

} // namespace noctavo
