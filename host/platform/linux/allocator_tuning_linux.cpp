#include "platform/allocator_tuning.hpp"

#include <malloc.h>

namespace noctavo::platform {

void tuneAllocatorForLargeReplies() {
    constexpr int kMmapThreshold = 64 * 1024 * 1024;
    constexpr int kTrimThreshold = 128 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    // Worker threads would otherwise get arenas of their own, whose heaps are shrunk and
    // re-faulted on every large reply regardless of the trim threshold; the host's few
    // threads do not contend enough for one arena to matter.
    mallopt(M_ARENA_MAX, 1);
}

void releaseFreeMemory() {
    malloc_trim(0);
}

} // namespace noctavo::platform
