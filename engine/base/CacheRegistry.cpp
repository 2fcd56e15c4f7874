/*
 * Keeps a list of clear functions in the order they were registered and calls each in turn on
 * request.
 */
#include "engine/base/CacheRegistry.h"

#include <algorithm>
#include <vector>

namespace pw {
namespace {

std::vector<void (*)()>& registry() {
    // Built on first use, so static initialisers can register too.
    static std::vector<void (*)()> clears;
    return clears;
}

}  // namespace

void registerCache(void (*clear)()) {
    auto& clears = registry();
    if (std::find(clears.begin(), clears.end(), clear) == clears.end()) clears.push_back(clear);
}

void clearRegisteredCaches() {
    for (auto clear : registry())
        clear();
}

}  // namespace pw
