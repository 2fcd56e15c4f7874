// The level catalogue "res/config", the bubble catalogue "res/bubbleLogic", and the results
// the player earned per level.

#include <algorithm>
#include <cstdio>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "game/bridge/qzGamePluginService.h"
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

// Extra records have a fixed row count from the configuration; bound it so that a hostile
// "row" or "col" cannot allocate without limit.
constexpr int kMaxExtraSide = 1000;

// Builds a store key from a pattern holding one integer. snprintf cuts the text at 31 characters,
// so a pattern must leave room for the number, or different levels would end up with the same key.
std::string keyFor(const char* pattern, int n) {
    char key[32];
    std::snprintf(key, sizeof key, pattern, n);
    return key;
}

// Board 0 takes the sum of the level scores and board 1 the best joy score, as setPassedData sends
// them. Without a plugin service the score is dropped.
void sendLeaderboardScore(int board, int value) {
    if (qzGamePluginService* service = qzGamePluginService::getInst()) {
        service->onGameEvent(103, board, value);
    }
}

}  // namespace

// A value that is not an object keeps the struct defaults, with only the id set. Once it is an
// object, a missing key reads as 0 instead: star1 becomes 0, not 10.
LevelData LevelData::fromJson(int index, const Json::Value& obj, int mapCols) {
    LevelData r;
    r.id = index;
    if (!obj.isObject()) return r;
    r.targetKind = 0;
    r.gameType = toInt(field(obj, "gameType"));
    r.star1 = toInt(field(obj, "star1"));
    r.star2 = toInt(field(obj, "star2"));
    r.star3 = toInt(field(obj, "star3"));
    r.shootNumber = toInt(field(obj, "shootNumber"));
    r.targetNumber1 = toInt(field(obj, "targetNumber1"));
    r.targetType1 = toInt(field(obj, "targetType1"));
    const Json::Value& grid = field(obj, "targetGrids");
    // Whole rows only: 25 cells with 11 columns give 2 rows and the last 3 cells are ignored. The
    // test on mapCols also keeps a zero out of the division.
    r.targetRows = mapCols > 0 ? size(grid) / mapCols : 0;
    if (r.targetRows > 0) {
        // Walked in order: indexing a jsoncpp array looks each element up in a map.
        r.targetGrids.assign(r.targetRows, std::vector<int>(mapCols));
        int n = 0;
        for (const Json::Value& cell : grid) {
            // Stops at the first cell of a partial row, which would otherwise be written past the
            // last row.
            if (n == r.targetRows * mapCols) break;
            r.targetGrids[n / mapCols][n % mapCols] = toInt(cell);
            ++n;
        }
    }
    // Entries may differ in length. One that is not an array is kept as an empty list, so
    // positions still match those in the file.
    const Json::Value& states = field(obj, "stateGrids");
    for (int i = 0; i < size(states); ++i) {
        const Json::Value& entry = at(states, i);
        std::vector<int> values;
        for (int k = 0; k < size(entry); ++k)
            values.push_back(toInt(at(entry, k)));
        r.stateGrids.push_back(std::move(values));
    }
    return r;
}

// Here the grid's size comes from the configuration and not from the number of cells found, so a
// short list is filled up with 0 and a long one is cut.
LevelData LevelData::extraFromJson(int index, const Json::Value& obj, int mapCols, int rows) {
    LevelData r;
    r.id = index;
    if (!obj.isObject()) return r;
    r.targetKind = toInt(field(obj, "targetKind"));
    const Json::Value& grid = field(obj, "targetGrids");
    // Without a grid targetGrids stays empty, which differs from a grid full of zeros.
    if (!present(grid)) return r;
    // The lower bound turns a negative side into 0 before it becomes a vector size. The clamped
    // width is also the stride through the flat list: with 11 columns, row 2, column 3 is element
    // 25.
    int cols = std::clamp(mapCols, 0, kMaxExtraSide);
    rows = std::clamp(rows, 0, kMaxExtraSide);
    for (int j = 0; j < rows; ++j) {
        std::vector<int> cells(cols);
        for (int k = 0; k < cols; ++k)
            cells[k] = toInt(at(grid, j * cols + k));
        r.targetGrids.push_back(std::move(cells));
    }
    return r;
}

BubbleData BubbleData::fromJson(const Json::Value& obj) {
    BubbleData b;
    b.ID = toInt(field(obj, "ID"));
    b.sp = toString(field(obj, "sp"));
    b.armadata = toString(field(obj, "armadata"));
    b.arma = toString(field(obj, "arma"));
    b.anim = toString(field(obj, "anim"));
    // Read as an integer first, so a fraction is lost: 46.5 becomes 46.
    b.size = static_cast<float>(toInt(field(obj, "size")));
    b.particle = toString(field(obj, "particle"));
    b.eraseanim = toString(field(obj, "eraseanim"));
    const Json::Value& pos = field(obj, "partPos");
    b.partPos = pw::Vec2(toFloat(at(pos, 0)), toFloat(at(pos, 1)));
    return b;
}

// Must run before the readers of configDoc. On failure the document is null, the state they test
// for, and the result is -1.
int GameConfig::loadConfig() {
    std::string text = pw::FileUtils::getInstance()->getStringFromFile("res/config");
    if (text.empty() || !jsonread::parse(text, configDoc)) {
        configDoc = Json::Value();
        return -1;
    }
    return 0;
}

// The built-in spans stand in only when the whole document is null; a document that merely lacks
// "adspans" adds nothing.
void GameConfig::readAdConfig() {
    if (configDoc.isNull()) {
        adSpans = {1, 1, 3, 3, 3, 1, 1};
        return;
    }
    const Json::Value& spans = field(configDoc, "adspans");
    for (int i = 0; i < size(spans); ++i)
        adSpans.push_back(toInt(at(spans, i)));
}

void GameConfig::readGooglePlayConfig() {
    if (configDoc.isNull()) return;
    const Json::Value& boards = field(configDoc, "leaderboards");
    for (int i = 0; i < size(boards); ++i)
        leaderboards.push_back(toString(at(boards, i)));
    const Json::Value& list = field(configDoc, "achievements");
    for (int i = 0; i < size(list); ++i)
        achievements.push_back(toString(at(list, i)));
}

// Reads gameConfigDoc, which loadConfig does not fill, so this depends on a different document
// from its neighbours.
void GameConfig::readPlistsConfig() {
    if (gameConfigDoc.isNull()) return;
    const Json::Value& sheets = field(gameConfigDoc, "plists");
    for (int i = 0; i < size(sheets); ++i)
        plists.push_back(toString(at(sheets, i)));
}

// The old list goes first, so after a failed read getBubbleDataByID finds nothing, rather than
// stale records.
void GameConfig::loadBubbleConfig() {
    bubbles.clear();
    Json::Value doc;
    std::string text = pw::FileUtils::getInstance()->getStringFromFile("res/bubbleLogic");
    if (text.empty() || !jsonread::parse(text, doc)) return;
    const Json::Value& list = field(doc, "viewList");
    for (int i = 0; i < size(list); ++i)
        bubbles.push_back(BubbleData::fromJson(at(list, i)));
}

// Needs configDoc, col, row and maxLevel in place: maxLevel decides for which levels stored
// results are looked up. Refilling the vectors invalidates pointers handed out earlier by
// getLevelData and getNewLevelData.
void GameConfig::readLevelData() {
    pw::UserDefault* store = pw::UserDefault::getInstance();
    const Json::Value& list = field(configDoc, "level");
    // The list has TotalLevel records whatever the file holds: missing entries become default
    // records, surplus ones are ignored.
    levels.assign(TotalLevel, LevelData());
    for (int i = 0; i < TotalLevel; ++i) {
        LevelData r = LevelData::fromJson(i, at(list, i), col);
        if (i <= maxLevel) {
            r.passedStars = store->getIntegerForKey(keyFor(StoreKey::kStarPattern, i).c_str(), 0);
            r.passedScore = store->getIntegerForKey(keyFor(StoreKey::kScorePattern, i).c_str(), 0);
        }
        levels[i] = std::move(r);
    }
    arcadeLevels.assign(5, LevelData());
    const Json::Value& arcade = field(configDoc, "arcadelevel");
    for (int i = 0; i < 5; ++i)
        arcadeLevels[i] = LevelData::extraFromJson(i, at(arcade, i), col, row);
    newTestLevel.assign(
        1, LevelData::extraFromJson(0, at(field(configDoc, "newtestlevel"), 0), col, row));
}

LevelData* GameConfig::getLevelData(int index, int kind) {
    if (kind != 0 || index < 0 || static_cast<size_t>(index) >= levels.size()) return nullptr;
    return &levels[index];
}

LevelData* GameConfig::getNewLevelData() {
    return newTestLevel.empty() ? nullptr : &newTestLevel[0];
}

// A linear search in file order, so the first of two records with the same ID wins. The pointer is
// good until loadBubbleConfig runs again.
const BubbleData* GameConfig::getBubbleDataByID(int id) const {
    for (const BubbleData& b : bubbles) {
        if (b.ID == id) return &b;
    }
    return nullptr;
}

// Raises the player's bests in memory and in the store together. Outside mode 0 only the joy
// record can change, and no level is touched.
void GameConfig::setPassedData(int index, int score, int stars, bool passed) {
    pw::UserDefault* store = pw::UserDefault::getInstance();
    if (gameMode != 0) {
        // Has to be tested before setJoyData, which raises joyScore itself and would make the two
        // equal.
        if (score > joyScore) {
            setJoyData(0, score, stars);
            sendLeaderboardScore(1, score);
        }
        return;
    }
    LevelData* r = getLevelData(index);
    if (!r) return;
    // passedScore is raised before the total is computed, so the sum sent to the leaderboard
    // already includes the new best.
    if (score > 0 && score > r->passedScore) {
        r->passedScore = score;
        store->setIntegerForKey(keyFor(StoreKey::kScorePattern, index).c_str(), score);
        sendLeaderboardScore(0, getBestRecordForGoogle(0));
    }
    if (stars > r->passedStars) {
        r->passedStars = stars;
        store->setIntegerForKey(keyFor(StoreKey::kStarPattern, index).c_str(), stars);
    }
    // Only passing the furthest open level opens another; replaying an earlier one leaves maxLevel
    // alone.
    if (passed && index == maxLevel) {
        if (index < TotalLevel - 1) {
            maxLevel = index + 1;
            store->setIntegerForKey(StoreKey::kMaxLevel, maxLevel);
        } else {
            // After the last level the store goes one past the last index while memory stays on
            // it: with 100 levels, 100 is stored and maxLevel remains 99.
            store->setIntegerForKey(StoreKey::kMaxLevel, TotalLevel);
            maxLevel = TotalLevel - 1;
        }
    }
}

int GameConfig::getBestRecordForGoogle(int board) {
    if (board == 1) return joyScore;
    if (board != 0) return 0;
    int total = 0;
    // The bound matters because readProgress can load a maxLevel equal to TotalLevel, one past the
    // last record.
    int last = std::min(maxLevel, static_cast<int>(levels.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        int s = levels[i].passedScore;
        // Scores outside 1 to 99999 count as nothing: 500, 0 and 120000 add up to 500.
        if (s >= 1 && s <= 99999) total += s;
    }
    return total;
}

// The level is replaced on each call, but score and moves change only together and only on a
// higher score, so joyMove belongs to the run that set joyScore.
void GameConfig::setJoyData(int level, int score, int moves) {
    joyLevel = level;
    if (score > joyScore) {
        joyScore = score;
        joyMove = moves;
    }
    pw::UserDefault* store = pw::UserDefault::getInstance();
    store->setIntegerForKey(StoreKey::kJoyLevel, joyLevel);
    store->setIntegerForKey(StoreKey::kJoyScore, joyScore);
    store->setIntegerForKey(StoreKey::kJoyMove, joyMove);
}
