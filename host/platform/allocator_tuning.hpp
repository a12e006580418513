#pragma once

namespace noctavo::platform {

// Keeps large, short-lived buffers (a list reply runs to megabytes) in the process heap
// instead of fresh memory mappings: on virtual machines every first touch of a new page
// is a costly fault, and it was most of the select path's time.
void tuneAllocatorForLargeReplies();

// Hands the heap's free pages back to the system. The tuning above keeps them for the next
// large reply, which is right while replies come one after another but leaves a start's
// peak held for as long as the app stays open; called once the replies have gone quiet.
void releaseFreeMemory();

} // namespace noctavo::platform
