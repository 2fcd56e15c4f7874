// The game configuration file "res/gameconfig_EN" / "_FR": values and catalogues.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "game/data/GameConfig.h"
#include "game/data/JsonRead.h"
#include "game/data/StoreKeys.h"

using jsonread::at;
using jsonread::field;
using jsonread::present;
using jsonread::size;
using jsonread::toFloat;
using jsonread::toInt;
using jsonread::toString;

namespace {

// Steps whose completion is stored; the others stay available however often they are done.
bool isRememberedTutorial(int id) {
    switch (id) {
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 10:
        case 11:
            return true;
        default:
            return false;
    }
}

// Parallel arrays: a missing or null element keeps an integer at the previous record's value.
int intAt(const Json::Value& list, int i, int previous) {
    // Passing the previous record's value back in is what carries it forward: a price list of 100,
    // null, 300 gives 100, 100, 300.
    const Json::Value& v = at(list, i);
    return present(v) ? toInt(v) : previous;
}

std::vector<std::string> strings(const Json::Value& list) {
    std::vector<std::string> out;
    for (int i = 0; i < size(list); ++i)
        out.push_back(toString(at(list, i)));
    return out;
}

}  // namespace

// Both early returns come before anything is applied, so the values and catalogues keep what they
// held. After that each step builds on the one before: the tutorial flags need the step list, the
// level limit needs TotalLevel, and the daily rewards need the day-7 prize.
int GameConfig::loadGameConfig() {
    std::string path = std::string("res/gameconfig") + (language == 1 ? "_FR" : "_EN");
    std::string text = pw::FileUtils::getInstance()->getStringFromFile(path);
    if (text.empty()) return -1;
    if (!jsonread::parse(text, gameConfigDoc)) return -1;

    applyGameConfig(gameConfigDoc);
    pw::UserDefault* store = pw::UserDefault::getInstance();
    // applyGameConfig() has just rebuilt the steps with done false, so their completion has to be
    // restored from the store, one key per step id.
    for (TutorialData& t : tutorials) {
        char key[32];
        std::snprintf(key, sizeof key, StoreKey::kTutorialPattern, t.id);
        t.done = store->getBoolForKey(key, false);
    }
    // Stored progress can lie beyond a configuration with fewer levels. With TotalLevel 50 a
    // maxLevel of 60 becomes 49, the last valid index; with no levels it becomes 0. currentLevel
    // moves along so that both name the same level.
    if (maxLevel >= TotalLevel) {
        maxLevel = TotalLevel > 0 ? TotalLevel - 1 : 0;
        currentLevel = maxLevel;
    }
    readStoredValues();
    // Each load that finds a result of 1 draws one of the three prizes, 0 to 2, and stores it.
    // With any other result the stored prize is used again, so it stays the same between draws.
    if (getDayReward() == 1) {
        seventhDayReward = std::rand() % 3;
        store->setIntegerForKey(StoreKey::kSeventhDayReward, seventhDayReward);
    } else {
        seventhDayReward = store->getIntegerForKey(StoreKey::kSeventhDayReward, 0);
        // A value that names none of the three prizes (a damaged store) reads as the first.
        if (seventhDayReward < 0 || seventhDayReward > 2) seventhDayReward = 0;
    }
    // This must follow the choice above, because seventhDayReward decides which part of the day-7
    // entry is read.
    buildDailyRewards(gameConfigDoc);
    return 0;
}

void GameConfig::applyGameConfig(const Json::Value& doc) {
    kind = toInt(field(doc, "kind"));
    elasticTime = toFloat(field(doc, "elasticTime"));
    elasticNum = toInt(field(doc, "elasticNum"));
    bubbleRadius = toFloat(field(doc, "bubbleRadius"));
    ground = toFloat(field(doc, "ground"));
    shooters = toInt(field(doc, "shooters"));
    shootersPos.clear();
    const Json::Value& pos = field(doc, "shootersPos");
    // The list is flat, x then y, and a position needs both. With shooters 3 and five numbers,
    // only two positions are made and the fifth number is dropped.
    for (int i = 0; i < shooters && 2 * i + 1 < size(pos); ++i) {
        shootersPos.emplace_back(toFloat(at(pos, 2 * i)), toFloat(at(pos, 2 * i + 1)));
    }
    umeng = toInt(field(doc, "umeng"));
    umengId = toString(field(doc, "umengId"));
    umengChanel = toString(field(doc, "umengChanel"));
    defaultWidth = toFloat(field(doc, "defaultWidth"));
    defaultHeight = toFloat(field(doc, "defaultHeight"));
    gameType = toInt(field(doc, "gameType"));
    debug = toInt(field(doc, "debug"));
    choosePages = toInt(field(doc, "choosePages"));
    pageItems = toInt(field(doc, "pageItems"));
    row = toInt(field(doc, "row"));
    col = toInt(field(doc, "col"));
    OffsetX = toFloat(field(doc, "OffsetX"));
    OffsetY = toFloat(field(doc, "OffsetY"));
    elementWidth = toFloat(field(doc, "elementWidth"));
    elementHeight = toFloat(field(doc, "elementHeight"));
    // Unlike its neighbours, this one falls back to the current value, so a file without the key
    // leaves the scale as it was.
    elementScale = toFloat(field(doc, "elementScale"), elementScale);
    for (const std::string& s : strings(field(doc, "bgSoundPath")))
        bgSoundPath.push_back(s);

    // Props: parallel arrays led by "propList".
    props.clear();
    const Json::Value& ids = field(doc, "propList");
    const Json::Value& icons = field(doc, "propIcon");
    const Json::Value& names = field(doc, "propName");
    const Json::Value& specs = field(doc, "propSpec");
    const Json::Value& unlocks = field(doc, "propUnlockLevel");
    const Json::Value& prices = field(doc, "propPrice");
    // The length of "propList" alone sets the number of props; extra elements in the other arrays
    // are ignored. The count and the chosen flag are not in the file, so the new records start
    // with 0 and false.
    for (int i = 0; i < size(ids); ++i) {
        PropData p;
        if (!props.empty()) {
            p.id = props.back().id;
            p.unlockLevel = props.back().unlockLevel;
            p.price = props.back().price;
        }
        // An id of 0 counts as absent and leaves the id inherited from the previous prop.
        if (int id = toInt(at(ids, i))) p.id = id;
        p.icon = toString(at(icons, i));
        p.name = toString(at(names, i));
        p.spec = toString(at(specs, i));
        p.unlockLevel = intAt(unlocks, i, p.unlockLevel);
        p.price = intAt(prices, i, p.price);
        props.push_back(p);
    }

    tiliBottles.clear();
    const Json::Value& bottles = field(doc, "tiliList");
    for (int i = 0; i < size(bottles); ++i) {
        // Each bottle is one array read by position: price, stamina seconds, icon, name,
        // description. The held count is not among them and starts at 0.
        const Json::Value& t = field(at(bottles, i), "tili");
        TiliBottleData b;
        b.price = toInt(at(t, 0));
        b.tili = toInt(at(t, 1));
        b.icon = toString(at(t, 2));
        b.name = toString(at(t, 3));
        b.desc = toString(at(t, 4));
        tiliBottles.push_back(b);
    }

    // Gold packs: parallel arrays led by "iapGoldName".
    products.clear();
    const Json::Value& goldNames = field(doc, "iapGoldName");
    const Json::Value& goldIcons = field(doc, "iapGoldIcon");
    const Json::Value& goldNums = field(doc, "iapGoldNum");
    const Json::Value& goldTili = field(doc, "iapGoldTili");
    const Json::Value& goldNoAds = field(doc, "iapGoldRemoveAD");
    for (int i = 0; i < size(goldNames); ++i) {
        ProductData p;
        // Numbers missing from the parallel arrays repeat the previous pack's, as with the props;
        // the name and icon are read afresh for each pack.
        if (!products.empty()) {
            p.gold = products.back().gold;
            p.tiliSeconds = products.back().tiliSeconds;
            p.removeAds = products.back().removeAds;
        }
        p.index = i;
        p.name = toString(at(goldNames, i));
        p.icon = toString(at(goldIcons, i));
        p.gold = intAt(goldNums, i, p.gold);
        p.tiliSeconds = intAt(goldTili, i, p.tiliSeconds);
        p.removeAds = intAt(goldNoAds, i, p.removeAds);
        products.push_back(p);
    }

    tutorials.clear();
    const Json::Value& steps = field(doc, "TutorialData");
    for (int i = 0; i < size(steps); ++i) {
        const Json::Value& d = field(at(steps, i), "data");
        TutorialData t;
        t.id = toInt(at(d, 0));
        t.param = toInt(at(d, 1));
        t.style = toInt(at(d, 2));
        t.trigger = toInt(at(d, 3));
        t.image = toString(at(d, 4));
        // Texts fill the rest of the array from position 5, and the first empty one ends the list:
        // "a", "", "b" yields only "a".
        for (int k = 5; k < size(d); ++k) {
            std::string text = toString(at(d, k));
            if (text.empty()) break;
            t.texts.push_back(text);
        }
        t.remembered = isRememberedTutorial(t.id);
        tutorials.push_back(t);
    }

    revivePrice = toInt(field(doc, "revivePrice"));
    // Bounded so that a hostile file cannot make the level list allocate without limit.
    TotalLevel = std::clamp(toInt(field(doc, "TotalLevel")), 0, kMaxTotalLevel);
    MaxTiliNum = toInt(field(doc, "MaxTiliNum"));
    OneTiliNum = toInt(field(doc, "OneTiliNum"));

    luckyWheel.clear();
    const Json::Value& wheel = field(doc, "luckyWheel");
    for (int i = 0; i < size(wheel); ++i) {
        const Json::Value& item = field(at(wheel, i), "item");
        // The order here is kind, amount, id, while the gift items below use kind, id, amount.
        luckyWheel.push_back({toInt(at(item, 0)), toInt(at(item, 1)), toInt(at(item, 2))});
    }

    giftPacks.clear();
    const Json::Value& giftNames = field(doc, "iapGiftName");
    const Json::Value& giftItems = field(doc, "iapGiftItem");
    for (int i = 0; i < size(giftNames); ++i) {
        GiftPackData g;
        g.index = i;
        g.name = toString(at(giftNames, i));
        const Json::Value& flat = field(at(giftItems, i), "gift");
        // Items lie end to end, four values each. A list of ten values gives two items, and the
        // incomplete group at the end is skipped.
        for (int k = 0; k + 3 < size(flat); k += 4) {
            g.items.push_back({toInt(at(flat, k)), toInt(at(flat, k + 1)), toInt(at(flat, k + 2)),
                               toString(at(flat, k + 3))});
        }
        giftPacks.push_back(g);
    }

    labels.clear();
    const Json::Value& table = field(doc, "LableTitle");
    for (int i = 0; i < size(table); ++i) {
        const Json::Value& entry = at(table, i);
        // emplace() does not overwrite, so when a key occurs twice the first text stays.
        labels.emplace(toString(field(entry, "item")), toString(field(entry, "Text")));
    }
}

void GameConfig::buildDailyRewards(const Json::Value& doc) {
    dailyRewards.clear();
    const Json::Value& days = field(doc, "dailyReward");
    int n = size(days);
    // The loop runs once more than there are days, because day 7 fills two records: seven days
    // give eight records, and both 6 and 7 read the entry at index 6.
    for (int d = 0; d <= n; ++d) {
        const Json::Value& reward = field(at(days, d < 6 ? d : 6), "reward");
        // The day-7 entry holds the three prizes one after another, each made of two rewards of
        // four values, so a prize takes 8 values. For prize 2, record 6 starts at 16 and record 7
        // at 20. The earlier days hold a single reward starting at 0.
        int first = d < 6 ? 0 : 8 * seventhDayReward + 4 * (d - 6);
        DailyRewardData r;
        r.kind = toInt(at(reward, first));
        r.amount = toInt(at(reward, first + 1));
        r.id = toInt(at(reward, first + 2));
        r.icon = toString(at(reward, first + 3));
        dailyRewards.push_back(r);
    }
}
