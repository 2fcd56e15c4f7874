#pragma once
// Ads, rewarded videos, share and rate requests, statistics and the social page: everything
// the screens ask of the host application goes through this one object.

#include <atomic>

#include "game/bridge/qzGameAdTypes.h"

class qzGameAdControl {
public:
    qzGameAdControl() = default;
    qzGameAdControl(const qzGameAdControl&) = delete;
    qzGameAdControl& operator=(const qzGameAdControl&) = delete;
    virtual ~qzGameAdControl();

    virtual int init() { return 0; }
    /// Sends `type`; every type but AD_INIT is dropped (-1) while ads are removed.
    virtual int onAdEvent(EADTYPE type);

    /// Share and rate requests: sent whether or not ads are removed.
    int onShareEvent(EADTYPE type);
    /// Clears the status slot of `type` (REWARD_VIDEO: the video slot, else the prop-video
    /// slot) to -1, then asks the host for the video.
    int showRewardAd(EADTYPE type);
    /// The host's availability answer for an ad kind (0: not available).
    int getAdStatus(int kind);

    /// The two rewarded-video status slots: flag non-zero selects the video slot, 0 the
    /// prop-video slot. -1 means no answer yet, 1 a video watched to the end. The host writes
    /// them from its own threads while the screens read them on the game's.
    void setRewardAdStatus(int value, int flag);
    int getRewardAdStatus(int flag) const;

    /// Showing is dropped (-1) while ads are removed; hiding is always sent.
    int setBannerVisible(bool visible);
    int hideNativeAd();
    /// Dropped (-1) while ads are removed.
    int showNativeAd(int width, int height, int x, int y);
    int removeAds();
    int onStatisticsEvent(const char* name, const char* value, int val1, int val2);
    int linkFaceBook();

    /// The one instance, created on first use (from any thread).
    static qzGameAdControl* getInst();
    /// Installs `p` when no instance exists yet.
    static void setInst(qzGameAdControl* p);
    /// How to read whether the player removed the ads. The configuration (game/data) installs
    /// it, so that the bridge needs no knowledge of the game's state.
    static void setAdsRemovedCheck(bool (*check)());

private:
    /// The player's saved flag, read anew on every call; no check installed: not removed.
    static bool adsRemoved();

    std::atomic<int> rewardVideoStatus_{-1};
    std::atomic<int> rewardPropVideoStatus_{-1};
};
