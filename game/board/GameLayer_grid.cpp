// The grid of the play screen: key scheme, row offsets, neighbours, the filter predicate and
// the board queries. Every query walks the map once; membership in a key list is checked
// with a per-key mark, so a query costs the same however long the list is.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/board/BoardPhysics.h"
#include "game/board/Bubble.h"
#include "game/board/GameLayer.h"

namespace {

// Answers questions about the board's cells: which ones touch, which form a group, what types are
// present and where a cell lies. A key is row * mapCols + column and indexes bubbleMap, and
// checkState is the common test by which the queries select types. The neighbour and line searches
// start a round with markKeys, then add cells that are unmarked and pass the test, so one list is
// both their input and their result. The scans read bubbleMap entries without a null check, so
// each cell must hold a bubble object, an empty cell being one whose type is not above zero.
bool inRange(int type, int low, int high) {
    return type >= low && type <= high;
}

// Types that match every colour.
bool isWildColor(int type) {
    return type == BubbleType::SEVEN_COLOR || inRange(type, 201, 203);
}

// Water lets everything through, and a fireball goes through everything except the wheel hub.
bool isPassable(int type, int refType) {
    return type == BubbleType::WATER ||
           (refType == BubbleType::FIREBALL && type != BubbleType::WHEEL_HUB);
}

// Column and row steps to the six neighbours, in the order they are visited.
struct Step {
    int dRow, dCol;
};
// In an unshifted row, the neighbours above and below sit in columns col - 1 and col; in a shifted
// row, in col and col + 1. Column 3 thus touches columns 2 and 3 in the first case, 3 and 4 in the
// second.
constexpr Step kUnshiftedSteps[6] = {{0, -1}, {-1, -1}, {-1, 0}, {0, 1}, {1, 0}, {1, -1}};
constexpr Step kShiftedSteps[6] = {{0, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}};

}  // namespace

// refType is the type compared against or acting on the cell. Board-wide queries have none and
// pass 0, so filters that depend on it, such as FILTER_LIGHTNING, match nothing there.
bool GameLayer::checkState(int type, int refType, int filter) {
    switch (filter) {
        case FILTER_SAME_COLOR:
            return type == refType || isWildColor(type);
        case FILTER_MATCHABLE:
            return inRange(type, 1, 7) || inRange(type, 12, 14) || inRange(type, 201, 203) ||
                   inRange(type, 301, 303) || inRange(type, 401, 403) || type == 501 || type == 503;
        case FILTER_PASSABLE:
            return isPassable(type, refType);
        case FILTER_OCCUPIED:
            return type > 0;
        case FILTER_SOLID:
            // Occupied minus passable, so the same cell can be solid for one refType and not for a
            // fireball.
            return type > 0 && !isPassable(type, refType);
        case FILTER_SEVEN_COLOR:
            return inRange(type, 1, 7) && refType == BubbleType::SEVEN_COLOR;
        case FILTER_BOMB:
            return type > 0 && (refType == BubbleType::ENERGY_BOMB || refType == BubbleType::BOMB ||
                                inRange(refType, 301, 303));
        case FILTER_CLOUD:
            return type == BubbleType::CLOUD;
        case FILTER_LIGHTNING:
            return type > 0 && inRange(refType, 401, 403);
        case FILTER_ANY_CELL:
            return true;
        case FILTER_SIGHT:
            return type == BubbleType::SIGHT_ITEM;
        case FILTER_EXTRA_SHOTS:
            return type == BubbleType::EXTRA_SHOTS_ITEM;
        case FILTER_COLOR:
            return inRange(type, 1, 7);
        case FILTER_ROUND_END:
            return type == 502 || type == BubbleType::ROTATOR;
        case FILTER_ANCHOR:
            return type == BubbleType::ANCHOR || type == BubbleType::WHEEL_HUB;
        default:  // FILTER_LINE, FILTER_MAGIC and unknown values
            return false;
    }
}

// Gives null for a key off the board, and also for a valid key while the map is still shorter than
// the board.
bubble* GameLayer::getBubble(int key) const {
    return isValidKey(key) && static_cast<size_t>(key) < bubbleMap.size() ? bubbleMap[key]
                                                                          : nullptr;
}

// Gives the cell's centre. With a diameter of 40, column 2 lies 100 right of the map's left edge,
// or 120 in a shifted row. Rows count downwards from the top edge.
pw::Vec2 GameLayer::cellPosition(int row, int col) const {
    float x = mapRect.getMinX() + col * bubbleDiameter + bubbleDiameter / 2;
    if (isShiftedRow(row)) x += bubbleDiameter / 2;
    return {x, mapRect.getMaxY() - row * rowHeight - bubbleDiameter / 2};
}

// Raising the round number makes all earlier marks stale without clearing them. Only one round is
// live at a time, so a search must not start another before it has finished.
void GameLayer::markKeys(const std::vector<int>& list) {
    size_t cells = static_cast<size_t>(getCellCount());
    if (keyMarks.size() < cells) keyMarks.resize(cells, 0);
    if (++markRound == 0) {  // wrapped: forget every old mark
        std::fill(keyMarks.begin(), keyMarks.end(), 0);
        markRound = 1;
    }
    for (int key : list) {
        if (isValidKey(key)) mark(key);
    }
}

// The caller must have called markKeys for this list, or cells already in it could be added twice.
// Returns true only if something was added.
bool GameLayer::appendNeighbours(int key, std::vector<int>& list, int refType, int filter) {
    if (!isValidKey(key)) return false;
    int row = key / mapCols;
    int col = key % mapCols;
    const Step* steps = isShiftedRow(row) ? kShiftedSteps : kUnshiftedSteps;
    bool grew = false;
    for (int i = 0; i < 6; ++i) {
        int r = row + steps[i].dRow;
        int c = col + steps[i].dCol;
        // Row and column are checked separately, because a key alone would wrap: with 11 columns,
        // one step left of row 2, column 0 gives key 21, the end of row 1.
        if (r < 0 || r >= mapRows || c < 0 || c >= mapCols) continue;
        int neighbour = r * mapCols + c;
        if (isMarked(neighbour) || !checkState(bubbleMap[neighbour]->type, refType, filter)) {
            continue;
        }
        mark(neighbour);
        list.push_back(neighbour);
        grew = true;
    }
    return grew;
}

// Adds only the direct neighbours of one cell. A bad key leaves the list as it was.
bool GameLayer::getSixRoundBubble(int key, std::vector<int>& list, int refType, int filter) {
    if (!isValidKey(key)) return false;
    markKeys(list);
    return appendNeighbours(key, list, refType, filter);
}

// Grows the list to all cells reachable from its starting keys, which stay in it whether or not
// they pass the filter. The walk goes by index and rereads the size, since adding keys can move
// the list's storage.
bool GameLayer::getSixRoundBubble(std::vector<int>& list, int refType, int filter) {
    markKeys(list);
    // The list grows while it is walked: each entry is expanded in turn, breadth first.
    for (size_t i = 0; i < list.size(); ++i)
        appendNeighbours(list[i], list, refType, filter);
    return true;
}

// Adds matches from one row in order of distance, right before left: from column 3 it tries 3, 4,
// 2, 5, 1 and so on. Going mapCols steps reaches both ends from any column.
void GameLayer::getOneLineBubble(int key, std::vector<int>& list, int refType, int filter) {
    if (!isValidKey(key)) return;
    markKeys(list);
    int rowStart = key - key % mapCols;
    int col = key % mapCols;
    auto consider = [&](int c) {
        if (c < 0 || c >= mapCols) return;
        int k = rowStart + c;
        if (isMarked(k) || !checkState(bubbleMap[k]->type, refType, filter)) return;
        mark(k);
        list.push_back(k);
    };
    for (int i = 0; i < mapCols; ++i) {
        consider(col + i);
        if (i >= 1) consider(col - i);
    }
}

// Scans from the last key to the first, so lower rows come first. It appends without looking for
// keys already in the list.
void GameLayer::getSameBubbleInRect(int type, std::vector<int>& list, int filter) {
    for (int key = getCellCount() - 1; key >= 0; --key) {
        const bubble* b = bubbleMap[key];
        if (b->type == type && checkState(b->type, 0, filter) && isBubbleInRect(b->homePosition)) {
            list.push_back(key);
        }
    }
}

// Each type appears once, in the order the scan from the top first meets it.
void GameLayer::getBubbleTypeList(std::vector<int>& list, int filter) {
    list.clear();
    for (int key = 0; key < getCellCount(); ++key) {
        const bubble* b = bubbleMap[key];
        if (!checkState(b->type, 0, filter) || !isBubbleInRect(b->homePosition)) continue;
        if (std::find(list.begin(), list.end(), b->type) == list.end()) list.push_back(b->type);
    }
}

void GameLayer::getAllBublle(std::vector<int>& list) {
    // This empties the member list; the list passed in is only appended to.
    eraseList.clear();
    for (int key = 0; key < getCellCount(); ++key) {
        if (bubbleMap[key]->type > 0) list.push_back(key);
    }
}

int GameLayer::getBubblesNumber(int filter) {
    int n = 0;
    for (int key = 0; key < getCellCount(); ++key) {
        if (checkState(bubbleMap[key]->type, 0, filter)) ++n;
    }
    return n;
}

bool GameLayer::hasBubble(int filter) {
    for (int key = 0; key < getCellCount(); ++key) {
        if (checkState(bubbleMap[key]->type, 0, filter)) return true;
    }
    return false;
}

// Counts the matches, picks one by number and walks again to find it. The number drops only on a
// match: with three matches and wanted at 1, the second is returned. Returns -1 if there are none.
int GameLayer::getRandomBubbleKey(int filter) {
    int n = getBubblesNumber(filter);
    if (n <= 0) return -1;
    int wanted = std::rand() % n;
    for (int key = 0; key < getCellCount(); ++key) {
        if (checkState(bubbleMap[key]->type, 0, filter) && wanted-- == 0) return key;
    }
    return -1;
}

void GameLayer::removeSpecialKey(std::vector<int>& list, int filter) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](int key) {
                                  // Keys off the board are kept, since there is no type to test.
                                  return isValidKey(key) &&
                                         checkState(bubbleMap[key]->type, 0, filter);
                              }),
               list.end());
}

// Finds the most common type in the rows just above the bottom one. With 12 rows and rows = 3, it
// scans row 10 back to row 8.
int GameLayer::getLastRowBubbleType(int filter, int rows) {
    int firstRow = std::max(0, mapRows - rows - 1);
    int lastKey = (mapRows - 1) * mapCols - 1;  // the end of the row above the bottom row
    int firstKey = firstRow * mapCols;
    // Types in the order the scan first reaches them, with their counts.
    std::vector<std::pair<int, int>> counts;
    for (int key = lastKey; key >= firstKey; --key) {
        int type = bubbleMap[key]->type;
        if (!checkState(type, 0, filter)) continue;
        auto it = std::find_if(counts.begin(), counts.end(),
                               [type](const std::pair<int, int>& c) { return c.first == type; });
        if (it == counts.end()) {
            counts.emplace_back(type, 1);
        } else {
            ++it->second;
        }
    }
    int best = -1;
    int bestCount = 0;
    for (const auto& c : counts) {
        // The strict comparison gives a tie to the type the scan met first, the one nearer the
        // bottom.
        if (c.second > bestCount) {
            best = c.first;
            bestCount = c.second;
        }
    }
    // Fewer than three of a type is reported as none, with -1.
    return bestCount >= 3 ? best : -1;
}

bool GameLayer::checkBubbleIsMapHave(int type) {
    static const int kAlwaysAvailable[] = {9,   12,  14,  201, 202, 203, 301, 302,
                                           303, 401, 402, 403, 501, 502, 503};
    if (std::find(std::begin(kAlwaysAvailable), std::end(kAlwaysAvailable), type) !=
        std::end(kAlwaysAvailable)) {
        return true;
    }
    // Types outside the list above must be matchable and have at least one bubble wholly inside
    // the map area.
    if (!checkState(type, 0, FILTER_MATCHABLE)) return false;
    for (int key = 0; key < getCellCount(); ++key) {
        const bubble* b = bubbleMap[key];
        if (b->type == type && isBubbleInRect(b->homePosition)) return true;
    }
    return false;
}

int GameLayer::getBubbleToMapKey(const pw::Vec2& point) {
    float radius = bubbleDiameter / 2;
    // The best distance is kept as a whole number, so a later cell must beat its whole part.
    int best = 100;
    int result = -1;
    for (int key = 0; key < getCellCount(); ++key) {
        const bubble* b = bubbleMap[key];
        if (b->type <= 0) continue;
        float d = point.distance(b->homePosition);
        if (d < radius && d < best) {
            // A distance of 5.7 is stored as 5, so a later cell at 5.3 does not replace it but one
            // at 4.9 does.
            best = static_cast<int>(d);
            result = key;
        }
    }
    return result;
}

pw::Vec2 GameLayer::getBBGridPos(int key) const {
    const bubble* b = getBubble(key);
    if (!b) return {};
    // On the wheel, the home position is an offset from the body, so it is turned by the body's
    // angle and moved by its position, in metres, then converted back. After a quarter turn, an
    // offset of (10, 0) becomes (0, 10). Otherwise the home position is already right.
    if (playMode != 1 || !wheelBody) return b->homePosition;
    const b2Vec2& p = wheelBody->GetPosition();
    const b2Rot& q = wheelBody->GetTransform().q;
    float hx = b->homePosition.x * PIXEL_METER_RADIO;
    float hy = b->homePosition.y * PIXEL_METER_RADIO;
    return {(q.c * hx - q.s * hy + p.x) / PIXEL_METER_RADIO,
            (q.s * hx + q.c * hy + p.y) / PIXEL_METER_RADIO};
}

pw::Vec2 GameLayer::getTutoBBGridPos(int key) const {
    return convertToWorldSpace(getBBGridPos(key));
}

// The area is drawn in by half a bubble on each side, so a centre passes only if the whole bubble
// fits.
bool GameLayer::isBubbleInRect(const pw::Vec2& point) const {
    float half = bubbleDiameter / 2;
    return point.x >= mapRect.getMinX() + half && point.x <= mapRect.getMaxX() - half &&
           point.y >= mapRect.getMinY() + half && point.y <= mapRect.getMaxY() - half;
}

// Looser than isBubbleInRect: it measures from zero rather than the map's lower edges and needs
// only the centre inside.
bool GameLayer::isBubbleInScreen(const pw::Vec2& point) const {
    return point.x >= 0 && point.x <= mapRect.getMaxX() && point.y >= 0 &&
           point.y <= mapRect.getMaxY();
}
