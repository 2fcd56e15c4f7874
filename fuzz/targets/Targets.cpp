// The table of fuzz targets. Their seeds: the shipped and generated files scripts/fuzz.sh
// picks for each, and what fuzz_seeds writes.

#include "fuzz/targets/EntryPoints.h"
#include "fuzz/targets/FuzzTargets.h"

namespace fuzz {

const std::vector<Target>& targets() {
    static const std::vector<Target> table = {
        {"gameconfig", gameConfigFile}, {"levels", levelFile},      {"bubbles", bubbleCatalogue},
        {"layout", layoutFile},         {"armature", armatureFile}, {"particle", particleFile},
        {"sheet", spriteSheet},         {"font", bitmapFont},       {"png", pngFile},
        {"pack", resourcePack},         {"savefile", saveFile},     {"store", storeFile},
        {"play", playedLevel},
    };
    return table;
}

}  // namespace fuzz
