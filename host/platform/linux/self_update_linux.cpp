#include "core/version.hpp"
#include "platform/executable_path.hpp"
#include "platform/http_client.hpp"
#include "platform/self_update.hpp"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

#ifndef NOCTAVO_UPDATE_PUBLIC_KEY
#define NOCTAVO_UPDATE_PUBLIC_KEY ""
#endif
#ifndef NOCTAVO_UPDATE_MANIFEST_URL
#define NOCTAVO_UPDATE_MANIFEST_URL ""
#endif

namespace noctavo::platform {
namespace {

std::string systemError(int code) {
    return std::strerror(code);
}

// Owns one descriptor and closes it on every way out of a scope. A negative value from a failed
// open is allowed and is never closed.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closing can report a late write error; it must not be lost.
    int release() {
        const int result = ::close(fd_);
        // The number may be reused by another open as soon as it is closed, so it is forgotten
        // here and the destructor does not close it again.
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

// Best effort: a directory that cannot be opened is skipped, and the caller is not told.
void syncDirectoryOf(const std::filesystem::path& path) {
    FileDescriptor directory(
        ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0) {
        ::fsync(directory.get());
    }
}

// How long a started program is watched for an immediate failure.
constexpr auto kStartWatch = std::chrono::milliseconds(1500);

class LinuxSwapFiles final : public SwapFileSystem {
  public:
    Result<void> writePrivateFile(const std::filesystem::path& path,
                                  std::string_view bytes) override {
        // A file left by someone else keeps its owner and mode under O_TRUNC; start afresh.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            return fail(systemError(errno));
        }
        // O_EXCL makes the open fail if the name has reappeared since the unlink, so the file
        // written is a new one. It starts as 0600, readable and writable by its owner alone.
        FileDescriptor file(
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (file.get() < 0) {
            // The message is built before the destructor runs, so a close there cannot change
            // errno first.
            return fail(systemError(errno));
        }
        std::size_t done = 0;
        while (done < bytes.size()) {
            // write may take only part of the data: of 10000 bytes it may accept 4096, and the
            // next round then offers the remaining 5904. EINTR repeats the call with nothing lost.
            const ssize_t wrote = ::write(file.get(), bytes.data() + done, bytes.size() - done);
            if (wrote < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return fail(systemError(errno));
            }
            done += static_cast<std::size_t>(wrote);
        }
        // The execute bit comes only after the contents are flushed, so a half-written file is
        // never executable.
        if (::fsync(file.get()) != 0 || ::fchmod(file.get(), 0700) != 0) {
            return fail(systemError(errno));
        }
        if (file.release() != 0) {
            return fail(systemError(errno));
        }
        syncDirectoryOf(path);
        return {};
    }

    Result<void> rename(const std::filesystem::path& from,
                        const std::filesystem::path& to) override {
        // An existing target is replaced in one step, but both paths must be on the same file
        // system or the call fails.
        if (::rename(from.c_str(), to.c_str()) != 0) {
            return fail(systemError(errno));
        }
        syncDirectoryOf(to);
        return {};
    }

    Result<void> copy(const std::filesystem::path& from, const std::filesystem::path& to) override {
        std::error_code error;
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing,
                                   error);
        if (error) {
            return fail(error.message());
        }
        std::filesystem::permissions(to, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        return {};
    }

    void remove(const std::filesystem::path& path) override {
        std::error_code ignored;
        // symlink_status does not follow links, so links and directories are left alone, and a
        // missing path is simply nothing to do.
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ignored))) {
            std::filesystem::remove(path, ignored);
        }
    }

    Result<void> start(const std::filesystem::path& program) override {
        const std::string text = program.string();
        char* const argv[] = {const_cast<char*>(text.c_str()), nullptr};
        pid_t child = 0;
        // posix_spawn returns its error code directly instead of through errno. The child gets
        // this process's environment and its own path as the only argument.
        if (const int failed = ::posix_spawn(&child, text.c_str(), nullptr, nullptr, argv, environ);
            failed != 0) {
            return fail(systemError(failed));
        }
        const auto deadline = std::chrono::steady_clock::now() + kStartWatch;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            // WNOHANG gives 0 while the child still runs, so the loop looks about every 25 ms for
            // 1.5 s. Exit code 0 within that time counts as a good start, as does still running at
            // the end; another code or a signal is a failure.
            const pid_t ended = ::waitpid(child, &status, WNOHANG);
            if (ended == child) {
                if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
                    return {};
                }
                return fail(
                    WIFEXITED(status)
                        ? "программа завершилась с кодом " + std::to_string(WEXITSTATUS(status))
                        : "программа остановлена сигналом " + std::to_string(WTERMSIG(status)));
            }
            // A child that cannot be waited for cannot be judged either, so it counts as started.
            if (ended < 0 && errno != EINTR) {
                return {};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return {};
    }
};

} // namespace

std::shared_ptr<SwapFileSystem> updateFiles() {
    return std::make_shared<LinuxSwapFiles>();
}

std::shared_ptr<const UpdaterSettings> updaterSettings() {
    auto settings = std::make_shared<UpdaterSettings>();
    settings->publicKey = NOCTAVO_UPDATE_PUBLIC_KEY;
    settings->manifestUrl = NOCTAVO_UPDATE_MANIFEST_URL;
    if (const char* override = std::getenv("NOCTAVO_UPDATE_URL");
        override != nullptr && *override != '\0') {
        settings->manifestUrl = override;
    }
    settings->currentVersion = std::string(kAppVersion);
    settings->httpGet = &httpGet;
    settings->executablePath = &executablePath;
    settings->files = updateFiles();
    // The new process is already running; nothing of this one needs tearing down, and
    // running destructors while other threads work would only risk a crash on the way out.
    settings->exitProcess = [] { ::_exit(0); };
    return settings;
}

} // namespace noctavo::platform
