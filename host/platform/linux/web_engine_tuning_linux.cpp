#include "platform/web_engine_tuning.hpp"

#include <cstdlib>
#include <utility>
#include <vector>

namespace noctavo::platform {
namespace {

// JavaScriptCore takes its options from JSC_ variables when a process starts, and the web
// view's processes inherit ours.
//
// A start runs much of the interface's code a few hundred to a few thousand times (rendering
// the frame, decoding the notes list) and little of it again soon. At the engine's default
// counts the optimising compiler took on a good part of it; with the counts five times
// higher the web process held 9 MB less after a start with 10,000 notes, and the notes
// arrived no later. Code that stays hot in use still reaches that compiler within a few
// milliseconds. Turning the compiler off would save 8 MB more, at the cost of every
// long-running script the boards and the editor run.
//
// The top tier went the same way: at its default count the decoding of a large notes list
// reached it during the start, and its compiles left the web process 3 MB larger at 10,000
// notes for a loop that runs once. Ten times the count keeps it for code that stays hot.
// The compiles themselves now share one worker thread instead of three: each worker holds
// on to the memory of what it compiled last, 2 MB more at the same start. Neither made the
// start slower.
//
// The first compiling tier, at its default count of 500, took on much of the frame's code and
// the notes list's decoding while the start was running them once. At 2,000 the first frame of
// a 20,000-note start came 5-7 ms sooner and its notes 7-12 ms sooner, and an empty start was
// no slower; loops and functions in real use pass that count within milliseconds.
constexpr std::pair<const char*, const char*> kScriptEngineOptions[] = {
    {"JSC_thresholdForJITAfterWarmUp", "2000"},
    {"JSC_thresholdForOptimizeAfterWarmUp", "5000"},
    {"JSC_thresholdForOptimizeAfterLongWarmUp", "5000"},
    {"JSC_thresholdForOptimizeSoon", "5000"},
    {"JSC_thresholdForFTLOptimizeAfterWarmUp", "1000000"},
    {"JSC_maxNumberOfWorklistThreads", "1"},
};

std::vector<const char*>& setHere() {
    static std::vector<const char*> names;
    return names;
}

} // namespace

void tuneWebEngine() {
    for (const auto& [name, value] : kScriptEngineOptions) {
        if (std::getenv(name) == nullptr && ::setenv(name, value, 0) == 0) {
            setHere().push_back(name);
        }
    }
}

std::span<const char* const> webEngineVariables() {
    return setHere();
}

} // namespace noctavo::platform
