#pragma once

#include "result.hpp"

struct sqlite3;

namespace noctavo {

// Registers `bm25_order(<index>, '<index name>')`, a ranking function for full-text indexes
// (FTS5): ordered by it, an index's matches come in exactly the order that `bm25(<index>)`
// gives them (best first, lower values first), with the same defaults (k1 = 1.2, b = 0.75,
// every column weighing 1).
//
// bm25 needs each match's length in tokens, and the index reads it with one lookup in its
// size table per match: two thirds of ranking 88,000 matches of a short prefix. Here the
// lengths of all rows are read in one pass and kept with the connection until the database
// changes (through this connection or any other). A query of one phrase also skips counting
// the phrase's rows: its weight (IDF) is the same positive factor for every match and cannot
// change their order, so the value returned then is bm25 divided by it. The function ranks;
// it is not meant for showing scores.
Result<void> registerSearchRanking(sqlite3* db);

} // namespace noctavo
