#pragma once

#include "row_set.hpp"

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace noctavo {

// Lets a large result travel as the difference from the one the page already holds. The
// page reloads whole lists after every change, and most of each list is what it got last
// time; handing the web view megabytes it already has costs far more than running the query.
//
// A reply is {"token"?, "base"?, "columns", "rows"}: the column names once, and each row as an
// array of its values in their order, which takes a quarter less text through the web view than
// an object per row naming every column. Without "base", "rows" are the result's rows. With
// it, each entry of "rows" is either a row or a run {"from", "to"}, meaning rows from..to-1 of
// the result the page received under that token. A result below `kKeepFrom` bytes or of fewer
// than `kKeepFromRows` rows is sent whole and without a token: there is little to save, and a
// single long note must not push a list out of the few results kept.
//
// Reuse is decided by the text of each row alone, so a base can never make a reply differ
// from the rows the query just produced; it can only make the reply shorter.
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

  private:
    struct Kept {
        std::string key;
        std::string token;
        std::shared_ptr<const RowSet> rows;
    };

    std::mutex mutex_;
    // Most recently used first.
    std::list<Kept> kept_;
    // Tokens of another run of the host never match ours, so a page that outlives a
    // restarted host cannot mistake a new result for the one it holds.
    std::string tokenPrefix_;
    std::uint64_t issued_ = 0;
};

} // namespace noctavo
