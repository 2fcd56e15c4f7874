/*
 * Turns the stamina kept as seconds of recovery time into the points, wait and clock text that
 * screens show; current() reads the running game and hands the values to of(), which does the
 * arithmetic.
 */
#include "game/economy/TiliStatus.h"

#include <algorithm>
#include <cstdio>

#include "game/app/kvMainControl.h"
#include "game/data/GameConfig.h"

TiliStatus TiliStatus::current() {
    kvMainControl* control = kvMainControl::getInst();
    GameConfig* config = GameConfig::getInst();
    if (!control || !config) return {};
    int unlimited = std::max(0, control->getCurTiliRewardTime());
    return of(control->getCurTiliNum(), config->OneTiliNum, config->MaxTiliNum, unlimited);
}

TiliStatus TiliStatus::of(int seconds, int oneTili, int maxTili, int unlimitedLeft) {
    TiliStatus s;
    s.seconds = seconds;
    // With 300 seconds per point, a ceiling of 1500 and 700 in hand, this gives 2 of 5 points, and
    // the missing 800 leave 200 seconds to the next one.
    s.points = oneTili > 0 ? seconds / oneTili : 0;
    s.maxPoints = oneTili > 0 ? maxTili / oneTili : 0;
    s.full = maxTili - seconds < 1;
    int missing = maxTili - seconds;
    // On a point boundary the next point is a whole point away, not 0 seconds.
    int wait = oneTili > 0 ? missing % oneTili : missing;
    s.nextPointIn = s.full ? 0 : (wait == 0 ? oneTili : wait);
    s.unlimitedLeft = std::max(0, unlimitedLeft);
    return s;
}

std::string TiliStatus::clockText(int seconds) {
    seconds = std::max(0, seconds);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", seconds / 60, seconds % 60);
    return buf;
}
