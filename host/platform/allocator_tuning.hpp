#pragma once

namespace noctavo::platform {

// Keeps large, short-lived buffers (a list reply runs to megabytes) in the process heap
// instead of fresh memory mappings: on virtual machines every first touch of a new page
// is a costly fault, and it was most of the select path's time.
void tuneAllocatorForLargeReplies();

} // namespace noctavo::platform
