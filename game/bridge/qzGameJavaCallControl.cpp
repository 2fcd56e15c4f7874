// The host's incoming calls, handed to the registered receivers.
#include "game/bridge/qzGameJavaCallControl.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "game/bridge/kvGameJaveCallbackInterface.h"
#include "game/bridge/qzGameAdControl.h"

qzGameJavaCallControl* qzGameJavaCallControl::getInst() {
    static qzGameJavaCallControl instance;
    return &instance;
}

void qzGameJavaCallControl::onJavaCall(int kind, int value, int extra) {
    if (kind == 0) lastSignStatus_.store(value);
    // A copy: a receiver may add or remove receivers while it is called.
    const std::vector<kvGameJaveCallbackInterface*> listeners = listeners_;
    for (kvGameJaveCallbackInterface* listener : listeners) {
        if (hasListener(listener)) listener->onJavaCall(kind, value, extra);
    }
}

bool qzGameJavaCallControl::addListener(kvGameJaveCallbackInterface* listener) {
    if (!listener || hasListener(listener)) return false;
    listeners_.push_back(listener);
    return true;
}

bool qzGameJavaCallControl::removeListener(kvGameJaveCallbackInterface* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return false;
    listeners_.erase(it);
    return true;
}

bool qzGameJavaCallControl::hasListener(const kvGameJaveCallbackInterface* listener) const {
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

void qzGameJavaCallControl::onGameCall(int kind, int value) {
    if (kind == 1) {
        qzGameAdControl::getInst()->setRewardAdStatus(value, 1);
    } else if (kind != 0) {
        qzGameAdControl::getInst()->setRewardAdStatus(value, 0);
    } else {
        // The receivers update widgets and the list is not locked: both belong to the game's
        // thread, whichever thread the host called from.
        pw::Director::getInstance()->getScheduler()->performFunctionInGameThread(
            [value] { getInst()->onJavaCall(0, value, 0); });
    }
}
