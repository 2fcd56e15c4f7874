// The rate policy shared by the finish popup's question and the start screen's like button.

#include "game/economy/kvRatePolicy.h"

#include "game/bridge/qzGameAdControl.h"
#include "game/data/GameConfig.h"

namespace kvRatePolicy {

int countWin() {
    GameConfig* config = GameConfig::getInst();
    return config ? ++config->wonSinceStart : 0;
}

bool asksNow() {
    const GameConfig* config = GameConfig::getInst();
    return config && !config->getRateFlag() && config->wonSinceStart > 0 &&
           config->wonSinceStart % 5 == 0;
}

void rate() {
    if (qzGameAdControl* ads = qzGameAdControl::getInst()) ads->onShareEvent(RATE_GAME);
    if (GameConfig* config = GameConfig::getInst()) config->setRateFlag(true);
}

}  // namespace kvRatePolicy
