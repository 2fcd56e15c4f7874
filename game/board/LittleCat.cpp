#include "game/board/LittleCat.h"

#include <algorithm>

std::vector<int> chooseCatCells(int total, int rows,
                                const std::function<std::vector<int>(int row)>& candidates,
                                const std::function<int(int n)>& pick) {
    std::vector<int> chosen;
    if (total <= 0 || rows <= 0) return chosen;
    const int stride = rows / total;
    int row = 0;
    while (int(chosen.size()) < total) {
        std::vector<int> free;
        // Every row is tried once at most; a whole round without a candidate ends the search.
        for (int tried = 0; tried < rows && free.empty(); ++tried) {
            for (int key : candidates(row))
                if (std::find(chosen.begin(), chosen.end(), key) == chosen.end())
                    free.push_back(key);
            if (free.empty() && ++row >= rows) row = 0;
        }
        if (free.empty()) break;
        const int n = int(free.size());
        const int i = pick(n);
        chosen.push_back(free[size_t(i >= 0 && i < n ? i : 0)]);
        row += stride;
        if (row >= rows) row = 0;
    }
    return chosen;
}
