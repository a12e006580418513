#pragma once

#include "row_set.hpp"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace noctavo {

// Lets a large result travel as the difference from the one the page already holds. The
// page reloads whole lists after every change, and most of each list is what it got last
// time; handing the web view megabytes it already has costs far more than running the query.
//
// A reply is {"token"?, "base"?, "columns", "rows"}: the column names once, and each row as an
// array of its values in their order, which takes a quarter less text through the web view than
// an object per row naming every column. Without "base", "rows" are the result's rows. With
// it, each entry of "rows" is either a row or a run {"from", "to"}, meaning rows from..to-1 of
// the result the page received under that token. A reply without "base" of `kKeepFromRows` rows
// or more has "byColumn" in place of "rows": for each column, the list of its values in row
// order, which the page parses faster than a list a row. A reply may also carry "texts": for each
// column, null, or the distinct texts of a column whose values repeat, its rows then naming a text
// by its place in that list (see result_reuse.cpp). A result below `kKeepFrom` bytes or of fewer
// than `kKeepFromRows` rows is sent whole and without a token: there is little to save, and a
// single long note must not push a list out of the few results kept.
//
// Reuse is decided by the text of each row alone, so a base can never make a reply differ
// from the rows the query just produced; it can only make the reply shorter. What is kept of a
// result is a 128-bit keyed digest (SipHash) of each row, not its text: the text of a list of
// 20,000 notes is megabytes the host would hold for as long as the app runs, and two different
// rows share a digest with a chance of about one in 10^29 per reply, under a key chosen at random
// by each run of the host.
class ResultReuse {
  public:
    static constexpr std::size_t kKeepFrom = 128 * 1024;
    static constexpr std::size_t kKeepFromRows = 64;
    // Results kept for the next request; each is the last result of one statement.
    static constexpr std::size_t kKeptResults = 4;

    ResultReuse();

    // The reply for `rows`, the result of the statement identified by `key`; `base` is the
    // token of the page's copy of that statement's last result, or empty.
    std::string reply(const std::string& key, std::string_view base, RowSet rows);

    // Drops the results of every statement whose key starts with `keyPrefix`.
    void forget(std::string_view keyPrefix);

    struct Digest {
        std::array<unsigned char, 16> bytes;
        bool operator==(const Digest&) const = default;
    };
    struct KeptRows {
        std::string columns;
        std::vector<Digest> digests;
    };

  private:
    struct Kept {
        std::string key;
        std::string token;
        std::shared_ptr<const KeptRows> rows;
    };

    KeptRows digestsOf(const RowSet& rows) const;

    std::mutex mutex_;
    // Most recently used first.
    std::list<Kept> kept_;
    // Tokens of another run of the host never match ours, so a page that outlives a
    // restarted host cannot mistake a new result for the one it holds.
    std::string tokenPrefix_;
    std::uint64_t issued_ = 0;
    std::array<unsigned char, 16> digestKey_{};
    // Without the hashing library nothing is kept, and every result travels whole.
    bool canDigest_ = false;
};

} // namespace noctavo
