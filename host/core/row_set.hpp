#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace noctavo {

// The rows of one result, each written as a JSON array of its values in the order of
// `columns`, kept in one buffer: row i is the text between ends[i - 1] (0 for the first) and
// ends[i].
struct RowSet {
    // The column names, as a JSON array.
    std::string columns;
    std::string text;
    std::vector<std::size_t> ends;

    std::size_t size() const { return ends.size(); }
    std::string_view row(std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends[i - 1];
        return std::string_view(text).substr(begin, ends[i] - begin);
    }
};

} // namespace noctavo
