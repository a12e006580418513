#include "executable_swap.hpp"

namespace noctavo {
namespace {

std::filesystem::path withSuffix(const std::filesystem::path& path, const char* suffix) {
    std::filesystem::path out = path;
    out += suffix;
    return out;
}

// A failed rename back must not leave the name empty: a copy of the previous program
// takes its place instead.
bool restorePrevious(SwapFileSystem& files, const std::filesystem::path& old,
                     const std::filesystem::path& executable) {
    return files.rename(old, executable) || files.copy(old, executable);
}

} // namespace

Result<void> swapExecutable(SwapFileSystem& files, const std::filesystem::path& executable,
                            std::string_view bytes) {
    const auto fresh = withSuffix(executable, ".new");
    const auto old = withSuffix(executable, ".old");
    if (auto written = files.writePrivateFile(fresh, bytes); !written) {
        files.remove(fresh);
        return fail("Нет прав на запись в папку с программой (\"" + executable.string() +
                    "\"): " + written.error().message);
    }
    files.remove(old);
    if (auto moved = files.rename(executable, old); !moved) {
        files.remove(fresh);
        return fail("Не удалось заменить файл программы: " + moved.error().message);
    }
    if (auto placed = files.rename(fresh, executable); !placed) {
        restorePrevious(files, old, executable);
        files.remove(fresh);
        return fail("Не удалось заменить файл программы: " + placed.error().message);
    }
    if (auto started = files.start(executable); !started) {
        // A program that does not start is not left as the only copy: the previous one goes
        // back under its name, and the failed one is dropped. Should the previous one be gone
        // already, the new one stays rather than leaving no program at all.
        if (files.rename(executable, fresh)) {
            if (restorePrevious(files, old, executable)) {
                files.remove(fresh);
            } else {
                (void)files.rename(fresh, executable);
            }
        }
        return fail("Новая версия установлена, но не запустилась: " + started.error().message);
    }
    return {};
}

} // namespace noctavo
