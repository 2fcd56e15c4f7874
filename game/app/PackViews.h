#pragma once
// What a pack grant asks of the shop and the gift popup while one of them is open: show the
// pack bought. The popups (game/economy) implement these, so the main control needs no screen.

/// The shop popup, open under PopupTag::kShop.
class ShopPackView {
public:
    virtual ~ShopPackView() = default;
    /// The bought-gold motion on the row of gold pack `pack`.
    virtual void showBuyCoinSprite(int pack) = 0;
    /// The bought-gift motion on the row of gift pack `pack`.
    virtual void showBuyGiftSprite(int pack) = 0;
};

/// The gift pack popup, open under PopupTag::kGift.
class GiftPackView {
public:
    virtual ~GiftPackView() = default;
    /// The bought-gift motion; then the popup leaves by itself.
    virtual void showBuyGiftSprite() = 0;
};
