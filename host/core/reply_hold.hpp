#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace noctavo {

// Taking a reply of megabytes into the page costs its main thread tens of milliseconds, and
// at start that held the first paint back (by 70 ms at 10,000 notes, 120-140 ms at 20,000).
// The page still asks for the notes early, so that the host reads them while the page
// renders, but marks those requests; their large replies wait here until the page says its
// first frame is painted. Small replies, which the start page may need to draw, never wait.
// Used on one thread only.
template <class Reply>
class ReplyHold {
  public:
    // Replies at least this long wait when asked to; the page holds the parse of replies of
    // over 256 K characters back the same way, for the transports that cannot wait here.
    static constexpr std::size_t kLargeBytes = 256 * 1024;

    // The reply back when it goes now; nothing when it waits for `release`.
    std::optional<Reply> offer(Reply reply, bool holdIfLarge, std::size_t bytes) {
        if (holdIfLarge && !released_ && bytes >= kLargeBytes) {
            held_.push_back(std::move(reply));
            return std::nullopt;
        }
        return reply;
    }

    // Every reply held, in arrival order; from now on none waits, in a reloaded page either
    // (whose parse of large replies still waits for its first frame in the page).
    std::vector<Reply> release() {
        released_ = true;
        return std::exchange(held_, {});
    }

  private:
    std::vector<Reply> held_;
    bool released_ = false;
};

} // namespace noctavo
