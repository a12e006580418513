#include "platform/allocator_tuning.hpp"

#include <malloc.h>

namespace noctavo::platform {

void tuneAllocatorForLargeReplies() {
    constexpr int kMmapThreshold = 64 * 1024 * 1024;
    constexpr int kTrimThreshold = 128 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
}

} // namespace noctavo::platform
