#pragma once

#include "result.hpp"

#include <filesystem>
#include <string_view>

namespace noctavo {

// The file operations of the swap, behind an interface so that every step can be made to
// fail in tests; the platform layer supplies the real one.
class SwapFileSystem {
  public:
    virtual ~SwapFileSystem() = default;
    // Creates or replaces `path` readable and writable by the owner only, with `bytes`,
    // flushed to the disk before returning; then makes it executable by the owner.
    virtual Result<void> writePrivateFile(const std::filesystem::path& path,
                                          std::string_view bytes) = 0;
    virtual Result<void> rename(const std::filesystem::path& from,
                                const std::filesystem::path& to) = 0;
    virtual Result<void> copy(const std::filesystem::path& from,
                              const std::filesystem::path& to) = 0;
    virtual void remove(const std::filesystem::path& path) = 0;
    // Starts `program` without arguments and watches it briefly: an error when it cannot be
    // started or ends with a failure in that time.
    virtual Result<void> start(const std::filesystem::path& program) = 0;
};

// Puts `bytes` (already verified) in place of `executable` through "<exe>.new" and
// "<exe>.old" and starts it. Whatever fails, `executable` names a working program
// afterwards: the previous one when the new one could not be put in place or started.
Result<void> swapExecutable(SwapFileSystem& files, const std::filesystem::path& executable,
                            std::string_view bytes);

} // namespace noctavo
