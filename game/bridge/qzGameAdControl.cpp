// The ad control: every ad, video, share, statistics and social request, sent to the host or
// dropped while ads are removed.
#include "game/bridge/qzGameAdControl.h"

#include "game/bridge/qzGameHostCalls.h"

namespace {

// Forwards the screens' requests to the host-call functions and returns their results. Ad events
// other than AD_INIT, showing the banner and showing a native ad first ask the installed check; a
// request dropped there returns -1, the same value as a call no host took, so callers cannot tell
// the two apart.
std::atomic<qzGameAdControl*> g_instance{nullptr};
std::atomic<bool (*)()> g_adsRemovedCheck{nullptr};

}  // namespace

qzGameAdControl::~qzGameAdControl() {
    // Clears the slot only if it holds this object, so the spare that getInst deletes after losing
    // a race leaves the winner installed.
    qzGameAdControl* self = this;
    g_instance.compare_exchange_strong(self, nullptr);
}

qzGameAdControl* qzGameAdControl::getInst() {
    qzGameAdControl* current = g_instance.load(std::memory_order_acquire);
    if (current) return current;
    auto* created = new qzGameAdControl();
    // On failure the exchange loads the winner's pointer into current, which the last line then
    // returns.
    if (g_instance.compare_exchange_strong(current, created)) return created;
    delete created;  // another thread installed one first
    return current;
}

void qzGameAdControl::setInst(qzGameAdControl* p) {
    qzGameAdControl* none = nullptr;
    g_instance.compare_exchange_strong(none, p);
}

void qzGameAdControl::setAdsRemovedCheck(bool (*check)()) {
    g_adsRemovedCheck.store(check);
}

bool qzGameAdControl::adsRemoved() {
    bool (*check)() = g_adsRemovedCheck.load();
    return check && check();
}

int qzGameAdControl::onAdEvent(EADTYPE type) {
    if (type != AD_INIT && adsRemoved()) return -1;
    return myAdJNI(type);
}

int qzGameAdControl::onShareEvent(EADTYPE type) {
    return myAdJNI(type);
}

int qzGameAdControl::showRewardAd(EADTYPE type) {
    // The slot is cleared before the request goes out: the host may answer from another thread,
    // and a later reset could wipe out its 1.
    setRewardAdStatus(-1, type == REWARD_VIDEO ? 1 : 0);
    return myAdJNI(type);
}

int qzGameAdControl::getAdStatus(int kind) {
    return myAdGetAdStatus(kind);
}

void qzGameAdControl::setRewardAdStatus(int value, int flag) {
    (flag != 0 ? rewardVideoStatus_ : rewardPropVideoStatus_).store(value);
}

int qzGameAdControl::getRewardAdStatus(int flag) const {
    return (flag != 0 ? rewardVideoStatus_ : rewardPropVideoStatus_).load();
}

int qzGameAdControl::setBannerVisible(bool visible) {
    // Hiding skips the check so that a banner already showing can still go once ads are removed.
    if (!visible) return myAdControlJNI(ADCONTROL_HIDE_BANNER);
    if (adsRemoved()) return -1;
    return myAdControlJNI(ADCONTROL_SHOW_BANNER);
}

int qzGameAdControl::hideNativeAd() {
    return myAdControlJNI(ADCONTROL_HIDE_NATIVE);
}

int qzGameAdControl::showNativeAd(int width, int height, int x, int y) {
    if (adsRemoved()) return -1;
    return myNativeControlJNI(width, height, x, y);
}

int qzGameAdControl::removeAds() {
    return myAdControlJNI(ADCONTROL_REMOVE_ADS);
}

int qzGameAdControl::onStatisticsEvent(const char* name, const char* value, int val1, int val2) {
    return myStatistics(name, value, val1, val2);
}

int qzGameAdControl::linkFaceBook() {
    return myFaceBook();
}
