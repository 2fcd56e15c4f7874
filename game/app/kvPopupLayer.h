#pragma once
// The shape every popup shares: a full-window colour layer (black, opacity 150 unless the
// popup says otherwise) opened over the running scene under a fixed tag and z-order.

#include "engine/scene/Layer.h"

/// Tags and z-orders of the popups and base layers on their parent.
namespace PopupTag {
constexpr int kPause = 111;
constexpr int kStartLayer = 112;
constexpr int kFinish = 113;
constexpr int kLevelMap = 115;
constexpr int kStartGame = 116;
constexpr int kShop = 117;
constexpr int kBuyProp = 118;
constexpr int kDailyReward = 120;
constexpr int kTutorial = 123;
constexpr int kBuyTili = 124;
constexpr int kGift = 125;
constexpr int kLuckyWheel = 126;
constexpr int kRevive = 127;  // the play screen's offer to play on, over its field
}  // namespace PopupTag

class kvPopupLayer : public pw::LayerColor {
public:
    bool init() override;
    /// Starts the entrance, after `delay` seconds.
    virtual void display(float delay) {}
    /// Leaves as the popup's own close does; the plain popup just goes.
    virtual void dismiss() { removeFromParent(); }

protected:
    /// Background opacity (150; the pause, stamina and wheel popups use 200).
    virtual uint8_t backgroundOpacity() const { return 150; }
};
