/*
 * Reads the bubble looks, the two language configurations and the level list and collects what is
 * wrong in them as findings, going on after a finding where it can so that one run reports many. A
 * single Checker does the work: readJson names the file and parses it, then the matching check
 * adds findings through problem and problemAt. The order counts: looks come first because overlays
 * are tested against them, and configurations precede levels, which need the column count, level
 * total and tutorial steps. Types are tested on the raw JSON, ranges mostly on the structures
 * loaded from it.
 */
#include "game/data/ResourceCheck.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "engine/platform/FileUtils.h"
#include "game/data/GameConfig.h"
#include "game/data/JsonRead.h"
#include "game/data/LevelLayout.h"

using jsonread::at;
using jsonread::field;
using jsonread::size;
using jsonread::toInt;

namespace {

// The order matters: entry 0 is the reference that compareConfigs names in its findings, and the
// levels are checked with its configuration whenever it could be loaded.
const char* const kConfigFiles[] = {"res/gameconfig_EN", "res/gameconfig_FR"};

// The keys each kind of object may hold; any other is a slip that the game would ignore.
const std::vector<std::string> kGameConfigKeys = {"kind",
                                                  "elasticTime",
                                                  "elasticNum",
                                                  "bubbleRadius",
                                                  "ground",
                                                  "shooters",
                                                  "shootersPos",
                                                  "umeng",
                                                  "umengId",
                                                  "umengChanel",
                                                  "defaultWidth",
                                                  "defaultHeight",
                                                  "gameType",
                                                  "debug",
                                                  "choosePages",
                                                  "pageItems",
                                                  "row",
                                                  "col",
                                                  "OffsetX",
                                                  "OffsetY",
                                                  "elementWidth",
                                                  "elementHeight",
                                                  "elementScale",
                                                  "bgSoundPath",
                                                  "propList",
                                                  "propIcon",
                                                  "propName",
                                                  "propSpec",
                                                  "propUnlockLevel",
                                                  "propPrice",
                                                  "tiliList",
                                                  "iapGoldName",
                                                  "iapGoldIcon",
                                                  "iapGoldNum",
                                                  "iapGoldTili",
                                                  "iapGoldRemoveAD",
                                                  "TutorialData",
                                                  "revivePrice",
                                                  "TotalLevel",
                                                  "MaxTiliNum",
                                                  "OneTiliNum",
                                                  "luckyWheel",
                                                  "iapGiftName",
                                                  "iapGiftItem",
                                                  "LableTitle",
                                                  "dailyReward",
                                                  "plists"};
// Of these names checkLevels examines only "level"; the others are listed so that they are not
// reported as unknown.
const std::vector<std::string> kLevelFileKeys = {"level",   "arcadelevel",  "newtestlevel",
                                                 "adspans", "leaderboards", "achievements"};
// The keys checkLevelNumbers requires to be whole numbers. A new one has to be added to kLevelKeys
// as well, or unknownKeys would report it in the levels that use it.
const std::vector<std::string> kLevelNumberKeys = {
    "gameType", "star1", "star2", "star3", "shootNumber", "targetNumber1", "targetType1"};
// The number keys above plus the two grids, which have checks of their own.
const std::vector<std::string> kLevelKeys = {"gameType",    "star1",       "star2",
                                             "star3",       "shootNumber", "targetNumber1",
                                             "targetType1", "targetGrids", "stateGrids"};
const std::vector<std::string> kBubbleKeys = {"ID",   "sp",       "armadata",  "arma",   "anim",
                                              "size", "particle", "eraseanim", "partPos"};

// Labels that checkConfig looks up in each configuration it is given, so a text missing in one
// language is reported for that language alone.
const std::vector<const char*> kScreenLabels = {
    "Text_Buy",       "Text_FREE",         "Text_Free",    "Text_FreeCoin",   "Text_Go",
    "Text_Next",      "Text_Play",         "Text_PlayOn",  "Text_PlayOnWith", "Text_Rate",
    "Text_Ratenote",  "Text_Receive",      "Text_Retry",   "Text_RewardTili", "Text_Use",
    "Text_VedioCoin", "Title_Daily",       "Title_Energy", "Title_Lose",      "Title_QuitLevel",
    "Title_RateUs",   "Title_ReplayLevel", "Title_Revive", "Title_Store",     "Title_Win"};

// Compared with the id field of a prop, not with its position in the catalogue; rewards and
// tutorial steps name props by position.
const std::set<int> kPropIds = {9, 12, 14, 401, 2001, 2002};

// Every bubble type the board knows; each needs a look in "res/bubbleLogic".
std::set<int> knownBubbleTypes() {
    // The set has gaps on purpose of the ranges below: 25 and 26 are absent, so a grid cell
    // holding 25 is reported as unknown.
    std::set<int> t;
    for (int i = 1; i <= 24; ++i)
        t.insert(i);
    for (int i = 27; i <= 32; ++i)
        t.insert(i);
    // Gives 201 to 203, 301 to 303, 401 to 403 and 501 to 503.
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
    // Matched against the id of a tutorial step in the configuration, not against its place in the
    // list.
    int step;
    // Row times the column count plus column, both from 0: with ten columns key 77 is row 7,
    // column 7. The same key means another cell when the column count changes.
    int key;
    bool occupied;
};
// A step may have several cells, and each is tested by itself: step 4 takes its bubble from key
// 273 and highlights key 300.
const TutorialCell kTutorialCells[] = {{0, 77, true},   {0, 87, false},  {1, 85, true},
                                       {3, 177, true},  {4, 273, true},  {4, 300, false},
                                       {6, 294, false}, {7, 414, false}, {8, 445, false},
                                       {9, 154, false}, {13, 274, true}, {13, 319, false}};
// Step 9 is opened by the first shot of the level with index 2, whatever its trigger says.
constexpr int kShotTutorialStep = 9;
// Counted from 0, like the triggers, so findings show this level as level 3.
constexpr int kShotTutorialLevel = 2;
// A trigger with this value is no level index, so checkConfig leaves it out of the test against
// TotalLevel.
constexpr int kStaminaPopupTrigger = 1000;

// How a JSON value reads to a designer: the value itself for numbers, its kind otherwise.
std::string describe(const Json::Value& v) {
    // Cut to 24 bytes so that a long text does not crowd out the rest of the finding.
    if (v.isString()) return "a text (\"" + v.asString().substr(0, 24) + "\")";
    if (v.isBool()) return v.asBool() ? "true" : "false";
    if (v.isArray()) return "a list";
    if (v.isObject()) return "an object";
    if (v.isNull()) return "null";
    // The stream's default format drops needless zeros: 4.0 reads as "4" and 2.5 as "2.5".
    std::ostringstream s;
    s << v.asDouble();
    return s.str();
}

// Judges the value, not the way it is written: 3.0 is whole, 2.5 is not. The limits are those of a
// 32-bit int, because callers go on to read the value as an int.
bool isWholeNumber(const Json::Value& v) {
    if (v.isInt()) return true;
    if (!v.isDouble()) return false;
    double d = v.asDouble();
    return std::floor(d) == d && d >= -2147483648.0 && d <= 2147483647.0;
}

// What is wrong with a value that should be a whole number: "" when nothing.
std::string wholeNumberProblem(const Json::Value& v) {
    if (isWholeNumber(v)) return "";
    // Separates two mistakes that need different corrections: 3000000000 is whole but too large
    // for an int, while 2.5 has a fraction. A text or a list is not numeric and falls through to
    // the last line.
    if (v.isNumeric() && std::floor(v.asDouble()) == v.asDouble())
        return describe(v) + ", beyond the numbers the game reads";
    return describe(v) + ", not a whole number";
}

// The singular is used for 1 alone, so an empty grid reads "0 cells".
std::string plural(long long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Shares three things between its checks: the file and level that findings are labelled with, the
// bubble types that have a look, and the result they all append to. It holds the result by
// reference, so the result has to outlive it.
class Checker {
public:
    explicit Checker(ResourceCheckResult& result) : result_(result) {}

    // The file and level the next findings are about.
    void about(const char* file, int level = 0) {
        // Leaving out the level resets it to 0, which makes later findings carry the file name
        // again instead of a level number.
        file_ = file;
        level_ = level;
    }

    // The attribute lets the compiler compare the format with its arguments. A member function's
    // hidden object pointer counts as argument 1, so the format here is number 2 and the values
    // start at 3.
    void problem(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, format);
        // An empty key and -1 for row and column mean that the finding points at no particular
        // place.
        add("", -1, -1, format, args);
        va_end(args);
    }
    // A finding about `key`, and the cell at `row`, `col` when they are not -1.
    void problemAt(const std::string& key, int row, int col, const char* format, ...)
        __attribute__((format(printf, 5, 6))) {
        va_list args;
        va_start(args, format);
        add(key, row, col, format, args);
        va_end(args);
    }

    // Sets the file for later findings, so the check that follows needs no call to about unless it
    // wants a level. The document may be used only after true; each false has already left a
    // finding.
    bool readJson(const char* name, Json::Value& doc) {
        about(name);
        std::string text = pw::FileUtils::getInstance()->getStringFromFile(name);
        // An empty file and one that cannot be opened both arrive here as empty text and get the
        // same finding.
        if (text.empty()) {
            problem("cannot be read");
            return false;
        }
        std::string error;
        if (!jsonread::parse(text, doc, &error)) {
            problem("does not parse as JSON: %s", error.c_str());
            return false;
        }
        // The checks that follow look members up by name, which a list or a bare number does not
        // have.
        if (!doc.isObject()) {
            problem("holds %s, not an object", describe(doc).c_str());
            return false;
        }
        return true;
    }

    // Every member of `obj` that `known` does not list, with the nearest known name.
    void unknownKeys(const Json::Value& obj, const std::vector<std::string>& known,
                     const std::string& where = "") {
        // getMemberNames accepts an object or null only, and list entries passed in here may be of
        // another kind.
        if (!obj.isObject()) return;
        for (const std::string& name : obj.getMemberNames()) {
            if (std::find(known.begin(), known.end(), name) != known.end()) continue;
            // "shootNumbers" is one letter away from "shootNumber" and gets the hint; a name with
            // nothing close to it comes back empty and is reported as ignored.
            std::string near = nearestName(name, known);
            if (near.empty()) {
                problemAt(name, -1, -1, "%sunknown key \"%s\" (the game ignores it)", where.c_str(),
                          name.c_str());
            } else {
                problemAt(name, -1, -1, "%sunknown key \"%s\" (did you mean \"%s\"?)",
                          where.c_str(), name.c_str(), near.c_str());
            }
        }
    }

    void checkConfig(const Json::Value& doc, GameConfig& c);
    void compareConfigs(const Json::Value& a, const Json::Value& b);
    void checkBubbles(const Json::Value& doc);
    void checkLevels(const Json::Value& doc, const GameConfig& c);

private:
    void add(const std::string& key, int row, int col, const char* format, va_list args) {
        // vsnprintf cuts a longer message to 767 characters and still ends it with a zero byte.
        char line[768];
        std::vsnprintf(line, sizeof line, format, args);
        CheckFinding f;
        f.file = file_;
        f.level = level_;
        f.key = key;
        f.row = row;
        f.col = col;
        // The text starts with "level 12: " inside a level and with the file name elsewhere; the
        // file field is set in both cases.
        f.message = (level_ > 0 ? "level " + std::to_string(level_) : file_) + ": " + line;
        result_.findings.push_back(std::move(f));
    }
    void checkReward(const char* what, int index, int kind, int id, int amount, const GameConfig& c,
                     bool daily);
    void checkLevel(int number, const Json::Value& obj, const GameConfig& c);
    bool checkLevelNumbers(const Json::Value& obj);
    void checkGridCells(const Json::Value& grid, int cols);
    void checkOverlays(const Json::Value& states, const LevelData& r, int cols);
    void checkTutorialCells(int index, const LevelData& r, const GameConfig& c);

    ResourceCheckResult& result_;
    std::string file_;
    int level_ = 0;
    std::set<int> bubbleTypes_ = knownBubbleTypes();
    // Filled by checkBubbles, which therefore has to run before checkLevels: with the set empty,
    // checkOverlays would find no overlay type in it.
    std::set<int> looks_;  // ids with a record in "res/bubbleLogic"
};

// Tests one reward, whatever list it comes from; `what` and `index` only word the finding. Ids are
// positions in the catalogues, so five props allow 0 to 4. With `daily` set, bottles and unknown
// kinds are let through, while the amount and the prop position are still tested.
void Checker::checkReward(const char* what, int index, int kind, int id, int amount,
                          const GameConfig& c, bool daily) {
    if (amount <= 0) problem("%s %d grants nothing (amount %d)", what, index, amount);
    // One chain, so a reward gets at most one finding about its kind or id besides the one about
    // its amount.
    if (kind == REWARD_PROP && (id < 0 || id >= static_cast<int>(c.props.size()))) {
        problem("%s %d names prop %d, which does not exist", what, index, id);
    } else if (!daily && kind == REWARD_BOTTLE &&
               (id < 0 || id >= static_cast<int>(c.tiliBottles.size()))) {
        problem("%s %d names bottle %d, which does not exist", what, index, id);
    } else if (!daily && (kind < REWARD_GOLD || kind > REWARD_BOTTLE)) {
        problem("%s %d has unknown kind %d", what, index, kind);
    }
}

// Besides reporting, this fills `c`, which checkResources later hands to the level checks. The
// type test works on the document because a loaded number no longer shows that the file held a
// text.
void Checker::checkConfig(const Json::Value& doc, GameConfig& c) {
    unknownKeys(doc, kGameConfigKeys);
    for (const char* key : {"bubbleRadius", "col", "row", "TotalLevel", "MaxTiliNum", "OneTiliNum",
                            "revivePrice", "defaultWidth", "defaultHeight"}) {
        const Json::Value& v = field(doc, key);
        // A missing key passes this test; the ranges below then judge the value that `c` ends up
        // with.
        if (!v.isNull() && !v.isNumeric()) {
            problemAt(key, -1, -1, "\"%s\" is %s, not a number", key, describe(v).c_str());
        }
    }
    c.applyGameConfig(doc);
    // A shifted row sticks out by half a bubble, hence the extra 0.5. Ten columns of radius 22
    // need 44 x 10.5 = 462 units and fit; radius 24 needs 48 x 10.5 = 504 and does not. The small
    // tolerance keeps float rounding from rejecting an exact fit.
    float d = 2 * c.bubbleRadius;
    if (c.bubbleRadius <= 0) problem("bubbleRadius %g is not positive", c.bubbleRadius);
    if (c.col < 1 || c.col > 10) {
        problem("col %d is outside 1 to 10 (the top-row goal has ten markers)", c.col);
    } else if (d * (c.col + 0.5f) > 480.f + 1e-3f) {
        problem("%d columns of radius %g do not fit the 480-unit field when shifted", c.col,
                c.bubbleRadius);
    }
    if (c.TotalLevel < 1) problem("TotalLevel %d", c.TotalLevel);
    // One level start costs five units: at 600 s a unit, full stamina must be at least 3000 s. The
    // unit is tested for itself because with 0 the product is 0 and any full value would pass.
    if (c.OneTiliNum <= 0 || c.MaxTiliNum < 5 * c.OneTiliNum) {
        problem("full stamina (%d s) does not pay one level start (5 x %d s)", c.MaxTiliNum,
                c.OneTiliNum);
    }
    if (c.bgSoundPath.size() < 2) problem("bgSoundPath needs the menu and play music");
    if (size(field(doc, "plists")) == 0) problem("no sprite sheets in plists");

    if (c.props.empty() || c.props.size() > 5) {
        problem("%zu props (the level start popup offers one to five)", c.props.size());
    }
    for (size_t i = 0; i < c.props.size(); ++i) {
        const PropData& p = c.props[i];
        if (!kPropIds.count(p.id)) problem("prop %zu has unknown id %d", i, p.id);
        if (p.icon.empty()) problem("prop %zu has no icon", i);
        // Props must be listed in the order they unlock; two that unlock at the same level are
        // accepted.
        if (i > 0 && p.unlockLevel < c.props[i - 1].unlockLevel) {
            problem("prop %zu unlocks before prop %zu", i, i - 1);
        }
    }
    if (c.tiliBottles.size() < 3) problem("%zu refill bottles, need 3", c.tiliBottles.size());
    if (c.products.empty()) problem("no gold packs");
    if (c.giftPacks.size() < 3) problem("%zu gift packs, need 3", c.giftPacks.size());
    for (const GiftPackData& g : c.giftPacks) {
        if (g.items.empty()) problem("gift pack %d holds nothing", g.index);
        // Findings carry the pack's own index, so two bad items of one pack are told apart by
        // their id, kind or amount only.
        for (const GiftItem& it : g.items) {
            checkReward("gift pack item of pack", g.index, it.kind, it.id, it.amount, c, false);
        }
    }
    if (c.luckyWheel.size() != 8) problem("%zu wheel slots, need 8", c.luckyWheel.size());
    for (size_t i = 0; i < c.luckyWheel.size(); ++i) {
        const LuckyWheelData& w = c.luckyWheel[i];
        checkReward("wheel slot", static_cast<int>(i), w.kind, w.id, w.amount, c, false);
    }

    // The raw lists are measured before buildDailyRewards is called on the same document. Days 1
    // to 6 need 4 values and day 7 needs 24, so a third day with 3 values gives "daily reward 3
    // holds 3 values, need 4".
    const Json::Value& days = field(doc, "dailyReward");
    if (size(days) != 7) problem("%d daily rewards, need 7", size(days));
    for (int i = 0; i < size(days); ++i) {
        int want = i < 6 ? 4 : 24;
        int have = size(field(at(days, i), "reward"));
        if (have != want) problem("daily reward %d holds %d values, need %d", i + 1, have, want);
    }
    // The seventh day has three possible prizes, and the rewards are built again for each so that
    // all three are tested. The last prize stays selected in `c` afterwards.
    for (int prize = 0; prize < 3; ++prize) {
        c.seventhDayReward = prize;
        c.buildDailyRewards(doc);
        // The first round covers all days; the next two start at index 6, so a mistake in an
        // earlier day is not reported three times.
        for (size_t i = prize == 0 ? 0 : 6; i < c.dailyRewards.size(); ++i) {
            const DailyRewardData& r = c.dailyRewards[i];
            checkReward("daily reward", static_cast<int>(i), r.kind, r.id, r.amount, c, true);
        }
    }

    for (const char* key : kScreenLabels) {
        if (c.getLabel(key).empty()) problem("label %s is missing", key);
    }
    std::set<int> ids;
    for (const TutorialData& t : c.tutorials) {
        // insert tells whether the id was new, so a repeated step is noticed at its second
        // appearance.
        if (!ids.insert(t.id).second) problem("tutorial step %d appears twice", t.id);
        if (t.param < 1) problem("tutorial step %d never closes (param %d)", t.id, t.param);
        // Each touch needs a text to show: a step with param 3 and two texts is reported.
        if (static_cast<int>(t.texts.size()) < t.param) {
            problem("tutorial step %d has %zu texts for %d touches", t.id, t.texts.size(), t.param);
        }
        // Triggers count levels from 0, so with 30 levels a trigger of 30 waits for level 31 and
        // is reported. Negative triggers are left to the prop tests below.
        if (t.trigger >= 0 && t.trigger != kStaminaPopupTrigger && t.trigger >= c.TotalLevel) {
            problem("tutorial step %d waits for level %d, which does not exist", t.id,
                    t.trigger + 1);
        }
    }
    // Prop tutorials point at a prop on the level where it must already be unlocked.
    auto propUnlockedAt = [&](int step, int prop, int levelIndex) {
        // The position is tested first because the next branch indexes the catalogue with it.
        // Unlock levels count from 1 and levelIndex from 0: at index 7 the player is on level 8,
        // so a prop unlocked at level 9 is still locked.
        if (prop >= static_cast<int>(c.props.size())) {
            problem("tutorial step %d points at prop %d, which does not exist", step, prop);
        } else if (c.props[prop].unlockLevel > levelIndex + 1) {
            problem("tutorial step %d at level %d points at prop %d, locked until level %d", step,
                    levelIndex + 1, prop, c.props[prop].unlockLevel);
        }
    };
    for (const TutorialData& t : c.tutorials) {
        // The prop follows from the step number: step 4 points at prop 0, and steps 6, 7 and 8 at
        // props 2, 3 and 4.
        if ((t.id == 4 || (t.id >= 6 && t.id <= 8)) && t.trigger >= 0) {
            propUnlockedAt(t.id, t.id - 4, t.trigger);
        }
        // A negative trigger holds the level index with its sign turned: -5 stands for index 5,
        // which is level 6. Step 5 points at prop 1, step 10 at prop 0.
        if ((t.id == 5 || t.id == 10) && t.trigger < 0)
            propUnlockedAt(t.id, t.id == 5 ? 1 : 0, -t.trigger);
    }
}

// The first place where `a` and `b` differ in anything but texts, as a path ("[2].tili[1]")
// and the two values; empty when they agree. Texts are the one thing the languages change.
std::string firstDifference(const Json::Value& a, const Json::Value& b, std::string& values) {
    // Two texts count as equal whatever they say; a text against a number still fails the type
    // test below.
    if (a.isString() && b.isString()) return "";
    // Comes before the type test because 3 and 3.0 can have different JSON types and are the same
    // setting.
    if (a.isNumeric() && b.isNumeric()) {
        if (a.asDouble() == b.asDouble()) return "";
        values = describe(a) + " against " + describe(b);
        // A single blank means "they differ right here", since an empty string already means that
        // they agree. The callers replace it with nothing when they put the path together.
        return " ";
    }
    if (a.type() != b.type()) {
        values = describe(a) + " against " + describe(b);
        return " ";
    }
    if (a.isArray()) {
        // Lists of different length are reported as a whole; comparing their elements would only
        // show follow-up differences after an insertion.
        if (a.size() != b.size()) {
            values =
                plural(a.size(), "element", "elements") + " against " + std::to_string(b.size());
            return " ";
        }
        for (Json::ArrayIndex i = 0; i < a.size(); ++i) {
            std::string inner = firstDifference(a[i], b[i], values);
            // Each level of the recursion puts its own step in front: a blank becomes "[1]", then
            // ".tili[1]", then "[2].tili[1]".
            if (!inner.empty()) return "[" + std::to_string(i) + "]" + (inner == " " ? "" : inner);
        }
        return "";
    }
    if (a.isObject()) {
        // Names from both sides are gathered, so a member that only `b` has is found too.
        std::vector<std::string> names = a.getMemberNames();
        for (const std::string& n : b.getMemberNames()) {
            if (!a.isMember(n)) names.push_back(n);
        }
        for (const std::string& n : names) {
            std::string inner = firstDifference(field(a, n.c_str()), field(b, n.c_str()), values);
            if (!inner.empty()) return "." + n + (inner == " " ? "" : inner);
        }
        return "";
    }
    // Values of one type that are neither text, number, list nor object are left, such as true
    // against false.
    if (a == b) return "";
    values = describe(a) + " against " + describe(b);
    return " ";
}

// The two languages must agree on everything but texts: the save file's layout follows the
// catalogues, and play must not depend on the device language. `a` is checked against `b`.
void Checker::compareConfigs(const Json::Value& a, const Json::Value& b) {
    // The findings say "here" for `a` and always name entry 0 of kConfigFiles as the other side,
    // so `b` has to be that file's document.
    std::vector<std::string> names = a.getMemberNames();
    for (const std::string& n : b.getMemberNames()) {
        if (!a.isMember(n)) names.push_back(n);
    }
    for (const std::string& key : names) {
        const Json::Value& mine = field(a, key.c_str());
        const Json::Value& theirs = field(b, key.c_str());
        // A key missing on one side gets its own wording, because there is no second value to
        // show.
        if (mine.isNull() != theirs.isNull()) {
            problemAt(key, -1, -1, "\"%s\" is %s here but %s in %s", key.c_str(),
                      mine.isNull() ? "missing" : "present", mine.isNull() ? "present" : "missing",
                      kConfigFiles[0]);
            continue;
        }
        std::string values;
        std::string path = firstDifference(mine, theirs, values);
        if (path.empty()) continue;
        // The blank says that the key's own value differs, so no path follows the key in the
        // message.
        if (path == " ") path.clear();
        problemAt(key, -1, -1, "\"%s\"%s differs from %s: %s", key.c_str(), path.c_str(),
                  kConfigFiles[0], values.c_str());
    }
}

// Adds to looks_ record by record and compares the set with the known types only at the end, as a
// type may have its record anywhere in the list.
void Checker::checkBubbles(const Json::Value& doc) {
    unknownKeys(doc, {"viewList"});
    const Json::Value& list = field(doc, "viewList");
    for (int i = 0; i < size(list); ++i) {
        const Json::Value& record = jsonread::at(list, i);
        const Json::Value& id = field(record, "ID");
        std::string where = "record " + std::to_string(i) + ": ";
        unknownKeys(record, kBubbleKeys, where);
        // Tested before the record is loaded: without a whole number there is no type to enter
        // into looks_, so the remaining tests are skipped for this record.
        if (!isWholeNumber(id)) {
            problemAt("ID", -1, -1, "record %d: \"ID\" is %s, not a bubble type", i,
                      describe(id).c_str());
            continue;
        }
        BubbleData b = BubbleData::fromJson(record);
        // The set refuses a type it already holds, which is how a repeated record shows.
        if (!looks_.insert(b.ID).second) {
            problemAt("ID", -1, -1, "a second record for type %d is never used", b.ID);
        }
        // An animation file is of use only with both of the other names, so one of them missing is
        // enough for a finding.
        if (!b.armadata.empty() && (b.arma.empty() || b.anim.empty())) {
            problem("type %d names an animation file but no animation", b.ID);
        }
    }
    for (int type : bubbleTypes_) {
        if (!looks_.count(type)) problem("no record for type %d", type);
    }
}

// 0 is an empty cell and passes, which is why it needs no entry among the bubble types.
bool isKnownCellValue(int v, const std::set<int>& types) {
    return v == 0 || (v >= 17 && v <= 21) || types.count(v);
}

// Colour classes 1 to 5 take a colour drawn at each level start; 6 and 7 are colours as they
// stand. Only bubbles of other kinds can carry a creature.
bool isColour(int type) {
    return type >= 1 && type <= 7;
}

// "row 2, column 4" of key `key` on a board of `cols` columns.
std::string cellName(int key, int cols) {
    // Both numbers count from 0: key 23 on nine columns is row 2, column 5. The column count must
    // not be 0, which checkLevels makes sure of before any level is examined.
    return "row " + std::to_string(key / cols) + ", column " + std::to_string(key % cols);
}

// Works through the list with the loaded configuration and sets the level number before each
// entry, so the methods below need not pass it to their findings.
void Checker::checkLevels(const Json::Value& doc, const GameConfig& c) {
    about("res/config");
    unknownKeys(doc, kLevelFileKeys);
    const Json::Value& list = field(doc, "level");
    if (!list.isNull() && !list.isArray()) {
        problemAt("level", -1, -1, "\"level\" is %s, not a list of levels", describe(list).c_str());
    }
    int n = size(list);
    // A wrong total does not stop the run: the levels that are there are still examined.
    if (n != c.TotalLevel) {
        problem("%s, but TotalLevel is %d", plural(n, "level", "levels").c_str(), c.TotalLevel);
    }
    result_.levels = n;
    // The level checks divide keys and cell counts by this number, and a value of 0 would be a
    // division by zero.
    if (c.col < 1 || c.col > 10) {
        // Already reported with the configuration; no grid can be cut by it.
        problem("levels not checked, the configuration's col %d is unusable", c.col);
        return;
    }
    for (int i = 0; i < n; ++i) {
        // Levels are numbered from 1 in findings, while LevelData and the tutorial triggers count
        // from 0.
        about("res/config", i + 1);
        checkLevel(i + 1, jsonread::at(list, i), c);
    }
    // Drops the level number again, so a later finding is not put down to the last level.
    about("res/config");
}

// The level's whole-number keys: present, numbers, whole. False when one is not.
bool Checker::checkLevelNumbers(const Json::Value& obj) {
    // Remembered instead of returned at once, so a level with three bad numbers gets three
    // findings in one run.
    bool sound = true;
    for (const std::string& key : kLevelNumberKeys) {
        const Json::Value& v = field(obj, key.c_str());
        if (v.isNull()) {
            if (key == "gameType") continue;  // an ordinary level may leave its kind out
            problemAt(key, -1, -1, "\"%s\" is missing", key.c_str());
            sound = false;
        } else if (!isWholeNumber(v)) {
            problemAt(key, -1, -1, "\"%s\" is %s", key.c_str(), wholeNumberProblem(v).c_str());
            sound = false;
        }
    }
    return sound;
}

// Goes through all cells of the raw list, including those behind the last whole row, so a mistake
// there is reported as well. With ten columns the cell counted as 37 is row 3, column 7.
void Checker::checkGridCells(const Json::Value& grid, int cols) {
    int k = 0;
    for (const Json::Value& cell : grid) {
        int row = k / cols, col = k % cols;
        if (!isWholeNumber(cell)) {
            problemAt("targetGrids", row, col, "\"targetGrids\" row %d, column %d: %s is not a %s",
                      row, col, describe(cell).c_str(),
                      cell.isNumeric() ? "whole number" : "bubble type");
        } else if (!isKnownCellValue(cell.asInt(), bubbleTypes_)) {
            problemAt("targetGrids", row, col,
                      "\"targetGrids\" row %d, column %d: unknown bubble type %d", row, col,
                      cell.asInt());
        }
        ++k;
    }
}

// An entry is an overlay type followed by the keys of the cells it lies on. The raw entry is
// tested for its kind, then the loaded one for its meaning, so `r` must hold its entries in the
// order of the JSON list.
void Checker::checkOverlays(const Json::Value& states, const LevelData& r, int cols) {
    if (!states.isNull() && !states.isArray()) {
        problemAt("stateGrids", -1, -1, "\"stateGrids\" is %s, not a list of [overlay, key, ...]",
                  describe(states).c_str());
        return;
    }
    for (int e = 0; e < size(states); ++e) {
        const Json::Value& entry = jsonread::at(states, e);
        if (!entry.isArray()) {
            problemAt("stateGrids", -1, -1,
                      "\"stateGrids\" entry %d is %s, not [overlay, key, ...]", e,
                      describe(entry).c_str());
            continue;
        }
        bool whole = true;
        for (int i = 0; i < size(entry); ++i) {
            if (!isWholeNumber(jsonread::at(entry, i))) {
                problemAt("stateGrids", -1, -1,
                          "\"stateGrids\" entry %d, value %d: %s is not a "
                          "whole number",
                          e, i, describe(jsonread::at(entry, i)).c_str());
                whole = false;
            }
        }
        // One bad value makes the entry's keys pointless to judge; its values have been reported
        // one by one above.
        if (!whole) continue;
        const std::vector<int>& values = r.stateGrids[static_cast<size_t>(e)];
        // The first value is the type, so a single value means that no cell follows.
        if (values.size() < 2) {
            problemAt("stateGrids", -1, -1, "\"stateGrids\" entry %d names no cells", e);
            continue;
        }
        if (!looks_.count(values[0])) {
            problemAt("stateGrids", -1, -1,
                      "\"stateGrids\" entry %d: overlay type %d has no record in res/bubbleLogic",
                      e, values[0]);
        }
        for (size_t i = 1; i < values.size(); ++i) {
            int key = values[i];
            // With 12 rows of ten columns the keys run from 0 to 119. The range is tested first
            // because the next branch uses the key to index the grid.
            if (key < 0 || key >= r.targetRows * cols) {
                problemAt("stateGrids", -1, -1,
                          "\"stateGrids\" entry %d: key %d is outside the board (keys 0 to %d, "
                          "row x %d + column)",
                          e, key, r.targetRows * cols - 1, cols);
            } else if (r.targetGrids[key / cols][key % cols] == 0) {
                problemAt("stateGrids", key / cols, key % cols,
                          "\"stateGrids\" entry %d: key %d (%s) is an empty cell", e, key,
                          cellName(key, cols).c_str());
            }
        }
    }
}

// Combines the tests of one level. A bad number does not end it: grid and overlays are judged in
// any case, and only the tests that depend on the numbers are held back.
void Checker::checkLevel(int number, const Json::Value& obj, const GameConfig& c) {
    if (!obj.isObject()) {
        problem("is %s, not an object", describe(obj).c_str());
        return;
    }
    unknownKeys(obj, kLevelKeys);
    bool numbersSound = checkLevelNumbers(obj);
    const int cols = c.col;
    // The loader takes the index from 0. From here `obj` serves for questions of type and
    // presence, and `r` for the values themselves.
    LevelData r = LevelData::fromJson(number - 1, obj, cols);
    const Json::Value& grid = field(obj, "targetGrids");
    if (!grid.isNull() && !grid.isArray()) {
        problemAt("targetGrids", -1, -1, "\"targetGrids\" is %s, not a list of cells",
                  describe(grid).c_str());
    }
    int cells = size(grid);
    // With ten columns, 64 cells make six rows and leave 4 over.
    if (cells % cols != 0) {
        problemAt("targetGrids", -1, -1,
                  "\"targetGrids\" holds %s, not a whole number of rows of %d (the last %d are "
                  "ignored)",
                  plural(cells, "cell", "cells").c_str(), cols, cells % cols);
    }
    std::string layout = levelLayoutProblem(&r, cols, c.getBubbleRadius());
    if (grid.isNull()) {
        problemAt("targetGrids", -1, -1, "\"targetGrids\" is missing: the board is empty");
    } else if (grid.isArray() && r.targetRows == 0) {
        problemAt("targetGrids", -1, -1, "\"targetGrids\" holds no whole row: the board is empty");
    }
    // A radius that is not positive was reported with the configuration, so its effect on the
    // layout is not repeated for the level.
    if (!layout.empty() && c.getBubbleRadius() > 0) {
        problemAt("targetGrids", -1, -1, "cannot be laid out: %s", layout.c_str());
    }
    checkGridCells(grid, cols);
    if (numbersSound) {
        // Each threshold must be above the one before and the first above 0: 1000, 2000, 2000 is
        // reported.
        if (r.star1 <= 0 || r.star2 <= r.star1 || r.star3 <= r.star2) {
            problemAt("star1", -1, -1, "star thresholds %d, %d, %d do not increase", r.star1,
                      r.star2, r.star3);
        }
        if (r.shootNumber < 1)
            problemAt("shootNumber", -1, -1, "\"shootNumber\" is %d: the level has no shots",
                      r.shootNumber);
        if (r.gameType != 0 && r.gameType != 1)
            problemAt("gameType", -1, -1, "\"gameType\" is %d: 0 (standard) or 1 (wheel)",
                      r.gameType);
    }

    // Counts from the loaded rows, so cells behind the last whole row do not help to reach a goal.
    std::map<int, int> counts;  // bubble type -> cells
    int creatureCarriers = 0;
    for (int j = 0; j < r.targetRows; ++j) {
        for (int k = 0; k < cols; ++k) {
            int v = r.targetGrids[j][k];
            // Unknown values were reported by checkGridCells; counting them here could make a
            // creature goal look reachable.
            if (v == 0 || !isKnownCellValue(v, bubbleTypes_)) continue;
            ++counts[v];
            if (!isColour(v)) ++creatureCarriers;
        }
    }
    // Asking the map for a type that the grid lacks gives 0, so no test for presence is needed
    // here or below.
    int hubs = counts[GOAL_HUB];
    if (r.gameType == 1 && hubs != 1) {
        problemAt("targetGrids", -1, -1, "wheel level with %s (27), needs exactly one",
                  plural(hubs, "hub", "hubs").c_str());
    }
    // Stands before the early return because overlays depend on the grid and not on the level's
    // numbers.
    checkOverlays(field(obj, "stateGrids"), r, cols);

    // With a number missing or broken, the goal cannot be judged; the tutorial cells are skipped
    // together with it.
    if (!numbersSound) return;
    int want = r.targetNumber1, type = r.targetType1;
    if (want < 1) problemAt("targetNumber1", -1, -1, "the goal asks for %d targets", want);
    if (type == 0) {
        problemAt("targetType1", -1, -1, "no goal kind (\"targetType1\" 0)");
    } else if (type == GOAL_CREATURES) {
        // A goal of 12 creatures with nine bubbles of other kinds than colours cannot be met.
        if (creatureCarriers < want) {
            problemAt("targetNumber1", -1, -1,
                      "its rows hold %s that can carry a creature, the goal asks for %d",
                      plural(creatureCarriers, "bubble", "bubbles").c_str(), want);
        }
    } else if (type == GOAL_TOP_ROW) {
        // The top row has one cell for each column, so a goal of 11 on ten columns can never be
        // filled.
        if (want > cols)
            problemAt("targetNumber1", -1, -1, "the top-row goal asks for %d of %d cells", want,
                      cols);
    } else if (!isColour(type)) {
        // Goals for colours 1 to 7 are not compared with the grid. Type 52 has no branch of its
        // own and is counted here like other bubble types.
        if (!bubbleTypes_.count(type)) {
            problemAt("targetType1", -1, -1, "goal counts unknown bubble type %d", type);
        } else if (counts[type] < want) {
            problemAt("targetNumber1", -1, -1,
                      "the goal asks for %d bubbles of type %d, the grid holds %d", want, type,
                      counts[type]);
        }
    }
    checkTutorialCells(number - 1, r, c);
}

// Looks for tutorial steps that open on this level and tests the cells they rely on. The index
// counts from 0, like the triggers it is compared with.
void Checker::checkTutorialCells(int index, const LevelData& r, const GameConfig& c) {
    // The board may have more rows than the grid fills, so a key can lie on the board and still be
    // below the last filled row.
    long long boardRows = boardRowsFor(r.targetRows);
    for (const TutorialCell& cell : kTutorialCells) {
        bool here = false;
        for (const TutorialData& t : c.tutorials) {
            if (t.id != cell.step) continue;
            // Step 9 ignores its trigger here and counts as present on the level with index 2,
            // provided the configuration has such a step at all.
            here =
                cell.step == kShotTutorialStep ? index == kShotTutorialLevel : t.trigger == index;
        }
        if (!here) continue;
        // Highlighted points need only be on the board; cells marked as occupied go on to the
        // stricter test below.
        if (cell.key >= boardRows * c.col) {
            problemAt("targetGrids", -1, -1,
                      "tutorial step %d names key %d (%s), outside the board", cell.step, cell.key,
                      cellName(cell.key, c.col).c_str());
        } else if (cell.occupied && (cell.key >= r.targetRows * c.col ||
                                     r.targetGrids[cell.key / c.col][cell.key % c.col] == 0)) {
            // The row comparison comes first in the condition so that the grid is not indexed
            // behind its last row; a key down there counts as an empty cell too.
            problemAt("targetGrids", cell.key / c.col, cell.key % c.col,
                      "tutorial step %d takes a bubble from key %d (%s), an empty cell", cell.step,
                      cell.key, cellName(cell.key, c.col).c_str());
        }
    }
}

}  // namespace

ResourceCheckResult checkResources() {
    ResourceCheckResult result;
    // The checker writes straight into `result`, so nothing has to be collected from it at the
    // end.
    Checker check(result);

    Json::Value bubbleDoc;
    if (check.readJson("res/bubbleLogic", bubbleDoc)) check.checkBubbles(bubbleDoc);

    GameConfig configs[2];
    Json::Value docs[2];
    bool loaded[2] = {false, false};
    // A configuration counts as loaded once it parses, even when it has findings, so the
    // comparison and the level checks still take place.
    for (int i = 0; i < 2; ++i) {
        if (check.readJson(kConfigFiles[i], docs[i])) {
            check.checkConfig(docs[i], configs[i]);
            loaded[i] = true;
        }
    }
    // Comparing needs both documents: with one of them unread, each of its keys would be reported
    // as missing.
    if (loaded[0] && loaded[1]) {
        check.about(kConfigFiles[1]);
        // The second file is compared with the first, so differences are findings about the
        // second.
        check.compareConfigs(docs[1], docs[0]);
    }

    Json::Value levelDoc;
    // The level file is read before the configurations are asked about, so one that does not parse
    // is reported even when no configuration could be loaded.
    if (check.readJson("res/config", levelDoc) && (loaded[0] || loaded[1])) {
        // The first configuration is preferred and the second stands in when the first was not
        // loaded.
        check.checkLevels(levelDoc, configs[loaded[0] ? 0 : 1]);
    }
    return result;
}

// Compares the name with all known ones and keeps the closest. On a tie the earlier entry of the
// list wins, and an empty list gives an empty result.
std::string nearestName(const std::string& name, const std::vector<std::string>& known) {
    // Edit distance, letters compared without case: "stategrids" is one slip from "stateGrids".
    auto lower = [](char ch) {
        // tolower is undefined for negative values, which a plain char can hold for bytes outside
        // ASCII.
        return static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    };
    auto distance = [&](const std::string& a, const std::string& b) {
        // Only one row of the distance table is kept: after round i, row[j] is the number of edits
        // between the first i letters of `a` and the first j of `b`. It starts with j, the
        // insertions that build j letters from nothing.
        std::vector<size_t> row(b.size() + 1);
        for (size_t j = 0; j <= b.size(); ++j)
            row[j] = j;
        for (size_t i = 1; i <= a.size(); ++i) {
            // The value up and to the left is saved before the row is overwritten, because
            // replacing a letter builds on it.
            size_t diagonal = row[0];
            row[0] = i;
            for (size_t j = 1; j <= b.size(); ++j) {
                size_t up = row[j];
                // The cheapest of dropping a letter, adding one, or replacing one, where a letter
                // that matches costs nothing.
                row[j] = std::min({row[j] + 1, row[j - 1] + 1,
                                   diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1)});
                diagonal = up;
            }
        }
        return row[b.size()];
    };
    std::string best;
    size_t bestDistance = 0;
    for (const std::string& k : known) {
        size_t d = distance(name, k);
        if (best.empty() || d < bestDistance) {
            best = k;
            bestDistance = d;
        }
    }
    // A slip changes a few letters; a name further off is something else.
    size_t allowed = std::max<size_t>(2, name.size() / 3);
    // Ten letters allow three edits, and names shorter than nine letters allow two: "shotNumber"
    // is one edit from "shootNumber" and is matched.
    return !best.empty() && bestDistance <= allowed ? best : "";
}
