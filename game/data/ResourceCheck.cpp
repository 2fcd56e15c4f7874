// Validating the configuration and every level, one line per problem (pipwick check).
#include "game/data/ResourceCheck.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "engine/platform/FileUtils.h"
#include "game/data/GameConfig.h"
#include "game/data/JsonRead.h"

using jsonread::at;
using jsonread::field;
using jsonread::size;
using jsonread::toInt;

namespace {

const char* const kConfigFiles[] = {"res/gameconfig_EN", "res/gameconfig_FR"};

const std::vector<const char*> kScreenLabels = {
    "Text_Buy",       "Text_FREE",         "Text_Free",    "Text_FreeCoin",   "Text_Go",
    "Text_Next",      "Text_Play",         "Text_PlayOn",  "Text_PlayOnWith", "Text_Rate",
    "Text_Ratenote",  "Text_Receive",      "Text_Retry",   "Text_RewardTili", "Text_Use",
    "Text_VedioCoin", "Title_Daily",       "Title_Energy", "Title_Lose",      "Title_QuitLevel",
    "Title_RateUs",   "Title_ReplayLevel", "Title_Revive", "Title_Store",     "Title_Win"};

const std::set<int> kPropIds = {9, 12, 14, 401, 2001, 2002};

// Every bubble type the board knows; each needs a look in "res/bubbleLogic".
std::set<int> knownBubbleTypes() {
    std::set<int> t;
    for (int i = 1; i <= 24; ++i)
        t.insert(i);
    for (int i = 27; i <= 32; ++i)
        t.insert(i);
    for (int base : {200, 300, 400, 500}) {
        for (int g = 1; g <= 3; ++g)
            t.insert(base + g);
    }
    t.insert(52);
    t.insert(2001);
    t.insert(2002);
    return t;
}

// Goal kinds with a meaning of their own; any other goal counts bubbles of that type.
enum { GOAL_CREATURES = 50, GOAL_TOP_ROW = 51, GOAL_LADYBUGS = 52, GOAL_HUB = 27 };

// Cells a tutorial step reads on its level: `occupied` ones give their bubble type to the
// launcher, the others are points the step highlights.
struct TutorialCell {
    int step;
    int key;
    bool occupied;
};
const TutorialCell kTutorialCells[] = {{0, 77, true},   {0, 87, false},  {1, 85, true},
                                       {3, 177, true},  {4, 273, true},  {4, 300, false},
                                       {6, 294, false}, {7, 414, false}, {8, 445, false},
                                       {9, 154, false}, {13, 274, true}, {13, 319, false}};
// Step 9 is opened by the first shot of the level with index 2, whatever its trigger says.
constexpr int kShotTutorialStep = 9;
constexpr int kShotTutorialLevel = 2;
constexpr int kStaminaPopupTrigger = 1000;

class Checker {
public:
    explicit Checker(ResourceCheckResult& result) : result_(result) {}

    void problem(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char line[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        result_.problems.emplace_back(line);
    }

    bool readJson(const char* name, Json::Value& doc) {
        std::string text = pw::FileUtils::getInstance()->getStringFromFile(name);
        if (text.empty()) {
            problem("%s: cannot be read", name);
            return false;
        }
        if (!jsonread::parse(text, doc)) {
            problem("%s: does not parse as JSON", name);
            return false;
        }
        return true;
    }

    void checkConfig(const char* name, const Json::Value& doc, GameConfig& c);
    void compareConfigs(const char* name, const GameConfig& a, const GameConfig& b);
    void checkBubbles(const Json::Value& doc);
    void checkLevels(const Json::Value& doc, const GameConfig& c);

private:
    void checkReward(const char* name, const char* what, int index, int kind, int id, int amount,
                     const GameConfig& c, bool daily);
    void checkLevel(int number, const Json::Value& obj, const GameConfig& c);
    void checkTutorialCells(int index, const LevelData& r, const GameConfig& c);

    ResourceCheckResult& result_;
    std::set<int> bubbleTypes_ = knownBubbleTypes();
    std::set<int> looks_;  // ids with a record in "res/bubbleLogic"
};

void Checker::checkReward(const char* name, const char* what, int index, int kind, int id,
                          int amount, const GameConfig& c, bool daily) {
    if (amount <= 0) problem("%s: %s %d grants nothing (amount %d)", name, what, index, amount);
    if (kind == REWARD_PROP && (id < 0 || id >= static_cast<int>(c.props.size()))) {
        problem("%s: %s %d names prop %d, which does not exist", name, what, index, id);
    } else if (!daily && kind == REWARD_BOTTLE &&
               (id < 0 || id >= static_cast<int>(c.tiliBottles.size()))) {
        problem("%s: %s %d names bottle %d, which does not exist", name, what, index, id);
    } else if (!daily && (kind < REWARD_GOLD || kind > REWARD_BOTTLE)) {
        problem("%s: %s %d has unknown kind %d", name, what, index, kind);
    }
}

void Checker::checkConfig(const char* name, const Json::Value& doc, GameConfig& c) {
    c.applyGameConfig(doc);
    float d = 2 * c.bubbleRadius;
    if (c.bubbleRadius <= 0) problem("%s: bubbleRadius %g is not positive", name, c.bubbleRadius);
    if (c.col < 1 || c.col > 10) {
        problem("%s: col %d is outside 1 to 10 (the top-row goal has ten markers)", name, c.col);
    } else if (d * (c.col + 0.5f) > 480.f + 1e-3f) {
        problem("%s: %d columns of radius %g do not fit the 480-unit field when shifted", name,
                c.col, c.bubbleRadius);
    }
    if (c.TotalLevel < 1) problem("%s: TotalLevel %d", name, c.TotalLevel);
    if (c.OneTiliNum <= 0 || c.MaxTiliNum < 5 * c.OneTiliNum) {
        problem("%s: full stamina (%d s) does not pay one level start (5 x %d s)", name,
                c.MaxTiliNum, c.OneTiliNum);
    }
    if (c.bgSoundPath.size() < 2) problem("%s: bgSoundPath needs the menu and play music", name);
    if (size(field(doc, "plists")) == 0) problem("%s: no sprite sheets in plists", name);

    if (c.props.empty() || c.props.size() > 5) {
        problem("%s: %zu props (the level start popup offers one to five)", name, c.props.size());
    }
    for (size_t i = 0; i < c.props.size(); ++i) {
        const PropData& p = c.props[i];
        if (!kPropIds.count(p.id)) problem("%s: prop %zu has unknown id %d", name, i, p.id);
        if (p.icon.empty()) problem("%s: prop %zu has no icon", name, i);
        if (i > 0 && p.unlockLevel < c.props[i - 1].unlockLevel) {
            problem("%s: prop %zu unlocks before prop %zu", name, i, i - 1);
        }
    }
    if (c.tiliBottles.size() < 3)
        problem("%s: %zu refill bottles, need 3", name, c.tiliBottles.size());
    if (c.products.empty()) problem("%s: no gold packs", name);
    if (c.giftPacks.size() < 3) problem("%s: %zu gift packs, need 3", name, c.giftPacks.size());
    for (const GiftPackData& g : c.giftPacks) {
        if (g.items.empty()) problem("%s: gift pack %d holds nothing", name, g.index);
        for (const GiftItem& it : g.items) {
            checkReward(name, "gift pack item of pack", g.index, it.kind, it.id, it.amount, c,
                        false);
        }
    }
    if (c.luckyWheel.size() != 8) problem("%s: %zu wheel slots, need 8", name, c.luckyWheel.size());
    for (size_t i = 0; i < c.luckyWheel.size(); ++i) {
        const LuckyWheelData& w = c.luckyWheel[i];
        checkReward(name, "wheel slot", static_cast<int>(i), w.kind, w.id, w.amount, c, false);
    }

    const Json::Value& days = field(doc, "dailyReward");
    if (size(days) != 7) problem("%s: %d daily rewards, need 7", name, size(days));
    for (int i = 0; i < size(days); ++i) {
        int want = i < 6 ? 4 : 24;
        int have = size(field(at(days, i), "reward"));
        if (have != want)
            problem("%s: daily reward %d holds %d values, need %d", name, i + 1, have, want);
    }
    for (int prize = 0; prize < 3; ++prize) {
        c.seventhDayReward = prize;
        c.buildDailyRewards(doc);
        for (size_t i = prize == 0 ? 0 : 6; i < c.dailyRewards.size(); ++i) {
            const DailyRewardData& r = c.dailyRewards[i];
            checkReward(name, "daily reward", static_cast<int>(i), r.kind, r.id, r.amount, c, true);
        }
    }

    for (const char* key : kScreenLabels) {
        if (c.getLabel(key).empty()) problem("%s: label %s is missing", name, key);
    }
    std::set<int> ids;
    for (const TutorialData& t : c.tutorials) {
        if (!ids.insert(t.id).second) problem("%s: tutorial step %d appears twice", name, t.id);
        if (t.param < 1)
            problem("%s: tutorial step %d never closes (param %d)", name, t.id, t.param);
        if (static_cast<int>(t.texts.size()) < t.param) {
            problem("%s: tutorial step %d has %zu texts for %d touches", name, t.id, t.texts.size(),
                    t.param);
        }
        if (t.trigger >= 0 && t.trigger != kStaminaPopupTrigger && t.trigger >= c.TotalLevel) {
            problem("%s: tutorial step %d waits for level %d, which does not exist", name, t.id,
                    t.trigger + 1);
        }
    }
    // Prop tutorials point at a prop on the level where it must already be unlocked.
    auto propUnlockedAt = [&](int step, int prop, int levelIndex) {
        if (prop >= static_cast<int>(c.props.size())) {
            problem("%s: tutorial step %d points at prop %d, which does not exist", name, step,
                    prop);
        } else if (c.props[prop].unlockLevel > levelIndex + 1) {
            problem("%s: tutorial step %d at level %d points at prop %d, locked until level %d",
                    name, step, levelIndex + 1, prop, c.props[prop].unlockLevel);
        }
    };
    for (const TutorialData& t : c.tutorials) {
        if ((t.id == 4 || (t.id >= 6 && t.id <= 8)) && t.trigger >= 0) {
            propUnlockedAt(t.id, t.id - 4, t.trigger);
        }
        if ((t.id == 5 || t.id == 10) && t.trigger < 0)
            propUnlockedAt(t.id, t.id == 5 ? 1 : 0, -t.trigger);
    }
}

// The two languages must agree on everything but texts: the save file's layout follows the
// catalogues, and play must not depend on the device language.
std::string numbers(const GameConfig& c) {
    std::ostringstream s;
    s << "col " << c.col << " row " << c.row << " radius " << c.bubbleRadius << " levels "
      << c.TotalLevel << " stamina " << c.MaxTiliNum << '/' << c.OneTiliNum << " revive "
      << c.revivePrice << " props";
    for (const PropData& p : c.props)
        s << ' ' << p.id << '/' << p.price << '/' << p.unlockLevel;
    s << " bottles";
    for (const TiliBottleData& b : c.tiliBottles)
        s << ' ' << b.price << '/' << b.tili;
    s << " packs";
    for (const ProductData& p : c.products)
        s << ' ' << p.gold << '/' << p.tiliSeconds << '/' << p.removeAds;
    s << " gifts";
    for (const GiftPackData& g : c.giftPacks) {
        for (const GiftItem& it : g.items)
            s << ' ' << it.kind << '/' << it.id << '/' << it.amount;
        s << ';';
    }
    s << " wheel";
    for (const LuckyWheelData& w : c.luckyWheel)
        s << ' ' << w.kind << '/' << w.amount << '/' << w.id;
    s << " tutorials";
    for (const TutorialData& t : c.tutorials) {
        s << ' ' << t.id << '/' << t.param << '/' << t.style << '/' << t.trigger << '/'
          << t.texts.size();
    }
    return s.str();
}

void Checker::compareConfigs(const char* name, const GameConfig& a, const GameConfig& b) {
    if (numbers(a) != numbers(b)) {
        problem("%s: numbers or catalogues differ from %s", name, kConfigFiles[0]);
    }
}

void Checker::checkBubbles(const Json::Value& doc) {
    const Json::Value& list = field(doc, "viewList");
    for (int i = 0; i < size(list); ++i) {
        BubbleData b = BubbleData::fromJson(at(list, i));
        if (!looks_.insert(b.ID).second) {
            problem("res/bubbleLogic: a second record for type %d is never used", b.ID);
        }
        if (!b.armadata.empty() && (b.arma.empty() || b.anim.empty())) {
            problem("res/bubbleLogic: type %d names an animation file but no animation", b.ID);
        }
    }
    for (int type : bubbleTypes_) {
        if (!looks_.count(type)) problem("res/bubbleLogic: no record for type %d", type);
    }
}

bool isKnownCellValue(int v, const std::set<int>& types) {
    return v == 0 || (v >= 17 && v <= 21) || types.count(v);
}

// Colour classes 1 to 5 take a colour drawn at each level start; 6 and 7 are colours as they
// stand. Only bubbles of other kinds can carry a creature.
bool isColour(int type) {
    return type >= 1 && type <= 7;
}

void Checker::checkLevels(const Json::Value& doc, const GameConfig& c) {
    const Json::Value& list = field(doc, "level");
    int n = size(list);
    if (n != c.TotalLevel) {
        problem("res/config: %d levels, but TotalLevel is %d", n, c.TotalLevel);
    }
    result_.levels = n;
    if (c.col < 1 || c.col > 10) {
        // Already reported with the configuration; no grid can be cut by it.
        problem("res/config: levels not checked, the configuration's col %d is unusable", c.col);
        return;
    }
    for (int i = 0; i < n; ++i)
        checkLevel(i + 1, at(list, i), c);
}

void Checker::checkLevel(int number, const Json::Value& obj, const GameConfig& c) {
    if (!obj.isObject()) {
        problem("level %d: not an object", number);
        return;
    }
    const int cols = c.col;
    LevelData r = LevelData::fromJson(number - 1, obj, cols);
    int cells = size(field(obj, "targetGrids"));
    if (cols > 0 && cells % cols != 0) {
        problem("level %d: grid of %d cells is not a whole number of rows of %d", number, cells,
                cols);
    }
    if (r.targetRows == 0) problem("level %d: empty grid", number);
    if (r.star1 <= 0 || r.star2 <= r.star1 || r.star3 <= r.star2) {
        problem("level %d: star thresholds %d, %d, %d do not increase", number, r.star1, r.star2,
                r.star3);
    }
    if (r.shootNumber < 1) problem("level %d: no shots", number);
    if (r.gameType != 0 && r.gameType != 1)
        problem("level %d: unknown gameType %d", number, r.gameType);

    std::map<int, int> counts;  // bubble type -> cells
    int creatureCarriers = 0;
    for (int j = 0; j < r.targetRows; ++j) {
        for (int k = 0; k < cols; ++k) {
            int v = r.targetGrids[j][k];
            if (!isKnownCellValue(v, bubbleTypes_)) {
                problem("level %d: unknown bubble type %d at cell %d", number, v, j * cols + k);
                continue;
            }
            if (v == 0) continue;
            ++counts[v];
            if (!isColour(v)) ++creatureCarriers;
        }
    }
    int hubs = counts[GOAL_HUB];
    if (r.gameType == 1 && hubs != 1) {
        problem("level %d: wheel level with %d hubs (27), needs exactly one", number, hubs);
    }

    for (size_t e = 0; e < r.stateGrids.size(); ++e) {
        const std::vector<int>& entry = r.stateGrids[e];
        if (entry.size() < 2) {
            problem("level %d: overlay entry %zu names no cells", number, e);
            continue;
        }
        if (!looks_.count(entry[0])) {
            problem("level %d: overlay type %d has no record in res/bubbleLogic", number, entry[0]);
        }
        for (size_t i = 1; i < entry.size(); ++i) {
            int key = entry[i];
            if (key < 0 || key >= r.targetRows * cols) {
                problem("level %d: overlay on key %d outside the board", number, key);
            } else if (r.targetGrids[key / cols][key % cols] == 0) {
                problem("level %d: overlay on empty cell %d", number, key);
            }
        }
    }

    int want = r.targetNumber1, type = r.targetType1;
    if (want < 1) problem("level %d: the goal asks for %d targets", number, want);
    if (type == 0) {
        problem("level %d: no goal kind (targetType1 0)", number);
    } else if (type == GOAL_CREATURES) {
        if (creatureCarriers < want) {
            problem(
                "level %d: its rows hold %d bubbles that can carry a creature, the goal asks "
                "for %d",
                number, creatureCarriers, want);
        }
    } else if (type == GOAL_TOP_ROW) {
        if (want > cols)
            problem("level %d: the top-row goal asks for %d of %d cells", number, want, cols);
    } else if (!isColour(type)) {
        if (!bubbleTypes_.count(type)) {
            problem("level %d: goal counts unknown bubble type %d", number, type);
        } else if (counts[type] < want) {
            problem("level %d: the goal asks for %d bubbles of type %d, the grid holds %d", number,
                    want, type, counts[type]);
        }
    }
    checkTutorialCells(number - 1, r, c);
}

void Checker::checkTutorialCells(int index, const LevelData& r, const GameConfig& c) {
    int boardRows = r.targetRows + (r.targetRows % 2 ? 1 : 2);
    for (const TutorialCell& cell : kTutorialCells) {
        bool here = false;
        for (const TutorialData& t : c.tutorials) {
            if (t.id != cell.step) continue;
            here =
                cell.step == kShotTutorialStep ? index == kShotTutorialLevel : t.trigger == index;
        }
        if (!here) continue;
        if (cell.key >= boardRows * c.col) {
            problem("level %d: tutorial step %d names cell %d outside the board", index + 1,
                    cell.step, cell.key);
        } else if (cell.occupied && (cell.key >= r.targetRows * c.col ||
                                     r.targetGrids[cell.key / c.col][cell.key % c.col] == 0)) {
            problem("level %d: tutorial step %d takes a bubble from empty cell %d", index + 1,
                    cell.step, cell.key);
        }
    }
}

}  // namespace

ResourceCheckResult checkResources() {
    ResourceCheckResult result;
    Checker check(result);

    Json::Value bubbleDoc;
    if (check.readJson("res/bubbleLogic", bubbleDoc)) check.checkBubbles(bubbleDoc);

    GameConfig configs[2];
    bool loaded[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        Json::Value doc;
        if (check.readJson(kConfigFiles[i], doc)) {
            check.checkConfig(kConfigFiles[i], doc, configs[i]);
            loaded[i] = true;
        }
    }
    if (loaded[0] && loaded[1]) check.compareConfigs(kConfigFiles[1], configs[1], configs[0]);

    Json::Value levelDoc;
    if (check.readJson("res/config", levelDoc) && (loaded[0] || loaded[1])) {
        check.checkLevels(levelDoc, configs[loaded[0] ? 0 : 1]);
    }
    return result;
}
