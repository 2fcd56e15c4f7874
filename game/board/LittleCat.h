#pragma once
// The trapped creatures of a creature level: one per carrying bubble, drawn just above the
// field and following its bubble, and the choice of the cells that carry them.

#include <functional>
#include <vector>

/// Chooses the cells of up to `total` creatures in the first `rows` rows. The first creature
/// goes to row 0, each next one `rows` / `total` rows further down (wrapping to row 0); a row
/// with no free candidate passes the search on to the next row. `candidates(row)` gives the
/// row's eligible cells in order; `pick(n)` chooses one of n (0..n-1). Cells already chosen
/// are never chosen twice. When the rows run out of candidates, fewer cells are returned.
std::vector<int> chooseCatCells(int total, int rows,
                                const std::function<std::vector<int>(int row)>& candidates,
                                const std::function<int(int n)>& pick);
