#include "engine/base/Random.h"

#include <cstdlib>

namespace pw {

void seedGameRandom(unsigned seed) { std::srand(seed); }

EffectRandom& EffectRandom::getInstance() {
    static EffectRandom instance;
    return instance;
}

}  // namespace pw
