/*
 * Checks the name for a new backup, thins out the older ones and returns the path to write to,
 * without creating the file. The name is judged before anything on disk is touched. Age is never
 * read from the file system: the names' sort order decides which backups go first.
 */
#include "backups.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <system_error>
#include <vector>

namespace noctavo {
namespace {

bool isWindowsDeviceName(std::string_view name) {
    // Windows reserves these names whatever extension follows, so only the part before the first
    // dot counts: "nul.old.db" is refused as NUL.
    const std::string_view stem = name.substr(0, name.find('.'));
    std::string upper;
    for (const char c : stem) {
        upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
    if (std::find(kPlain.begin(), kPlain.end(), upper) != kPlain.end()) {
        return true;
    }
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
           upper[3] >= '1' && upper[3] <= '9';
}

} // namespace

bool isValidBackupName(std::string_view name) {
    // A name of three characters would be the bare extension. Refusing it also guarantees the
    // character before ".db" that is read further down.
    if (!name.ends_with(".db") || name.size() <= 3 || name.front() == '.' ||
        name.find("..") != std::string_view::npos) {
        return false;
    }
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f ||
            std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) {
            return false;
        }
    }
    const char beforeExtension = name[name.size() - 4];
    // Windows drops trailing dots and spaces, so the file would get another name.
    return beforeExtension != ' ' && !isWindowsDeviceName(name);
}

Result<std::filesystem::path> prepareBackupPath(const std::filesystem::path& appDirectory,
                                                std::string_view name) {
    if (!isValidBackupName(name)) {
        return fail("Некорректное имя резервной копии");
    }
    if (appDirectory.empty()) {
        return fail("папка приложения неизвестна");
    }
    const auto folder = appDirectory / "backups";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return fail(folder.string() + ": " + error.message());
    }
    std::vector<std::filesystem::path> existing;
    // An error while listing ends the loop and is returned below, before any backup has been
    // removed.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const auto& entry = it->path();
        if (entry.extension() == ".db" && it->is_regular_file(error)) {
            existing.push_back(entry);
        }
    }
    if (error) {
        return fail(folder.string() + ": " + error.message());
    }
    // Names compare as text, so "b10.db" comes before "b9.db" and would be removed earlier.
    std::sort(existing.begin(), existing.end(), [](const auto& a, const auto& b) {
        return a.filename().string() < b.filename().string();
    });
    // Adding to i avoids an unsigned subtraction that would wrap when there are fewer files than
    // the limit. A backup that can't be removed stays and doesn't stop the new one.
    for (std::size_t i = 0; i + kBackupsKeptBeforeNew < existing.size(); ++i) {
        std::error_code ignored;
        std::filesystem::remove(existing[i], ignored);
    }
    return folder / std::string(name);
}

} // namespace noctavo
