#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace noctavo {

// The rows of one result, each written as a JSON array of its values in the order of
// `columns`, kept in one buffer: row i is the text between ends[i - 1] (0 for the first) and
// ends[i]. Where `cellEnds` is filled, it holds where each value of each row ends, row after row,
// `columnCount` to a row.
struct RowSet {
    // The column names, as a JSON array.
    std::string columns;
    std::string text;
    std::vector<std::size_t> ends;
    std::size_t columnCount = 0;
    std::vector<std::size_t> cellEnds;

    std::size_t size() const { return ends.size(); }
    std::string_view row(std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends[i - 1];
        return std::string_view(text).substr(begin, ends[i] - begin);
    }
    bool hasCells() const { return columnCount > 0 && cellEnds.size() == size() * columnCount; }
    // The JSON text of value `column` of row `i`; only where `hasCells()`.
    std::string_view cell(std::size_t i, std::size_t column) const {
        const std::size_t at = i * columnCount + column;
        // A row's first value follows its "[", every other one the "," after the one before.
        const std::size_t begin = (column == 0 ? (i == 0 ? 0 : ends[i - 1]) : cellEnds[at - 1]) + 1;
        return std::string_view(text).substr(begin, cellEnds[at] - begin);
    }
};

} // namespace noctavo
