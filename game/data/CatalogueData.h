#pragma once
// Plain records of the game configuration's catalogues. Catalogues are ordered lists; a
// record's position in its list is the index the rest of the game uses.

#include <string>
#include <vector>

/// Reward kinds shared by gift items, wheel slots and daily rewards.
enum { REWARD_GOLD = 0, REWARD_PROP = 1, REWARD_BOTTLE = 2 };

/// One prop (booster).
struct PropData {
    int id = 0;           // what the prop does in play (9, 12, 14, 401, 2001, 2002)
    int price = 0;        // gold paid when taken into a level
    bool chosen = false;  // taken for the coming level (one free use)
    int count = 0;        // held by the player; saved in the save file
    int unlockLevel = 0;  // 1-based level number from which it is offered
    std::string icon;     // picture name without ".png"
    std::string name;
    std::string spec;  // description text
};

/// One stamina refill bottle. Bottle 0 is the free one earned by a rewarded video.
struct TiliBottleData {
    int count = 0;     // held by the player; saved in the save file
    int price = 0;     // gold
    int tili = 0;      // stamina seconds added
    std::string icon;  // sprite-frame name
    std::string name;
    std::string desc;
};

/// One gold pack of the shop. Pack 0 is the free one earned by a rewarded video.
struct ProductData {
    int index = 0;
    int gold = 0;
    int tiliSeconds = 0;  // unlimited stamina granted, 0 for none
    int removeAds = 0;    // nonzero: the pack also removes ads
    std::string icon;
    std::string name;  // also the name reported in statistics
};

/// One item of a gift pack.
struct GiftItem {
    int kind = 0;  // REWARD_GOLD, REWARD_PROP or REWARD_BOTTLE
    int id = 0;    // prop or bottle index (ignored for gold)
    int amount = 0;
    std::string icon;  // sprite-frame name
};

/// One gift pack. Pack 0 is the starter gift.
struct GiftPackData {
    int index = 0;
    std::string name;
    std::vector<GiftItem> items;
};

/// One slot of the lucky wheel.
struct LuckyWheelData {
    int kind = 0;
    int amount = 0;
    int id = 0;
};

/// One reward of the daily cycle. Kind 0 gold, 1 a prop of index `id`, any other value
/// unlimited stamina for `amount` seconds.
struct DailyRewardData {
    int kind = 0;
    int amount = 0;
    int id = 0;
    std::string icon;
};

/// One tutorial step.
struct TutorialData {
    int id = 0;
    int param = 0;    // accepted touches after which the overlay closes
    int style = 0;    // which of the overlay's two panels is shown
    int trigger = 0;  // when it is due: a level index, minus a level index (level start
                      // popup) or 1000 (stamina popup)
    std::string image;
    std::vector<std::string> texts;
    bool done = false;        // completed (only recorded when `remembered`)
    bool remembered = false;  // completion is stored
};
