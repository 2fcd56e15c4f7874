// Tracing aims over a copy of the board and valuing their landings on the grid.

#include "hosts/headless/bot/Aims.h"

#include <algorithm>
#include <cmath>

#include "game/board/Bubble.h"
#include "game/board/BubbleKinds.h"
#include "game/board/GameData.h"
#include "game/board/GameLayer.h"

namespace pipwick::bot {

namespace {

// Predicts where a shot would land and how much that is worth, without firing in the game.
// readBoard copies the layer into a BoardView, and all tracing and scoring then work on that copy,
// so it must be read again once the board has changed. trace walks one angle to its landing cell
// and landingValue scores the cell from the group it pops and the bubbles that fall. candidateAims
// does this over the whole range of angles and returns the results best first.
constexpr double kPi = 3.14159265358979323846;
// A flying shot meets a field bubble about this many diameters from its centre.
constexpr float kContact = 0.8f;
constexpr int kMaxSteps = 4000;
// Compared with the target type, not with a cell's type: landingValue then counts cleared cells of
// the top row, whatever bubble they hold.
constexpr int kTopRowGoal = 51;

bool isColour(int type) {
    return type >= 1 && type <= 7;
}

// The group of `colour` that a shot seated in `key` would join, the key included.
std::vector<int> groupAt(const BoardView& b, int key, int colour) {
    // The list is both result and queue: it grows while the loop walks it by index, which stays
    // valid when push_back moves the storage. `seen` keeps a cell from being added twice.
    std::vector<int> group{key};
    std::vector<char> seen(b.type.size(), 0);
    seen[static_cast<size_t>(key)] = 1;
    for (size_t i = 0; i < group.size(); ++i) {
        for (int n : b.near[static_cast<size_t>(group[i])]) {
            if (seen[static_cast<size_t>(n)] || b.type[static_cast<size_t>(n)] != colour) continue;
            seen[static_cast<size_t>(n)] = 1;
            group.push_back(n);
        }
    }
    return group;
}

// Occupied cells that no longer hang from the top row or an anchor once `gone` has popped.
int droppedAfter(const BoardView& b, const std::vector<int>& gone, std::vector<int>* dropped) {
    std::vector<char> removed(b.type.size(), 0), hung(b.type.size(), 0);
    for (int k : gone)
        removed[static_cast<size_t>(k)] = 1;
    std::vector<int> open;
    for (size_t k = 0; k < b.type.size(); ++k) {
        int t = b.type[k];
        if (t <= 0 || removed[k]) continue;
        // Keys below `cols` are the top row. These roots start the search, and whatever it cannot
        // reach through occupied cells has nothing to hang from.
        bool root = static_cast<int>(k) < b.cols || t == BubbleType::ANCHOR ||
                    t == BubbleType::WHEEL_HUB;
        if (root) {
            hung[k] = 1;
            open.push_back(static_cast<int>(k));
        }
    }
    for (size_t i = 0; i < open.size(); ++i) {
        for (int n : b.near[static_cast<size_t>(open[i])]) {
            size_t u = static_cast<size_t>(n);
            if (hung[u] || removed[u] || b.type[u] <= 0) continue;
            hung[u] = 1;
            open.push_back(n);
        }
    }
    int count = 0;
    for (size_t k = 0; k < b.type.size(); ++k) {
        if (b.type[k] > 0 && !removed[k] && !hung[k]) {
            ++count;
            if (dropped) dropped->push_back(static_cast<int>(k));
        }
    }
    return count;
}

// No landing gives -1 and a special shot 1. A landing that pops nothing gives at most 0.4, less
// 0.002 for each row down, so a pair in row 2 is worth 0.396. A pop is worth at least 2, so it
// outranks both.
double landingValue(const BoardView& b, int key, int colour) {
    if (key < 0) return -1;
    if (!isColour(colour)) return 1;  // a special shot: its effect is the game's to tell
    std::vector<int> group = groupAt(b, key, colour);
    // The landing cell is part of the group, so three means the shot and two bubbles already on
    // the board.
    if (group.size() < 3) {
        // Building a group is worth a little; a cell low on the field costs a little.
        return (group.size() == 2 ? 0.4 : 0.0) - 0.002 * (key / std::max(b.cols, 1));
    }
    // The first entry is the shot's own cell, which is empty on this board and must not be counted
    // as cleared. Two popped, one dropped and one target among them give 2 + 1.5 + 5 = 8.5.
    std::vector<int> gone(group.begin() + 1, group.end());
    std::vector<int> dropped;
    droppedAfter(b, gone, &dropped);
    int targets = 0;
    for (const std::vector<int>* list : {&gone, &dropped}) {
        for (int k : *list) {
            if (b.type[static_cast<size_t>(k)] == b.targetType) ++targets;
            if (b.targetType == kTopRowGoal && k < b.cols) ++targets;
        }
    }
    return static_cast<double>(gone.size()) + 1.5 * static_cast<double>(dropped.size()) +
           5.0 * targets;
}

}  // namespace

BoardView readBoard(const GameLayer& layer) {
    BoardView b;
    int cells = layer.getCellCount();
    b.cols = layer.getMapCols();
    b.diameter = layer.getBubbleDiameter();
    const pw::Rect& rect = layer.getMapRect();
    // The limits are for the centre of a shot, so they lie half a diameter inside the map's edges.
    b.left = rect.getMinX() + b.diameter / 2;
    b.right = rect.getMaxX() - b.diameter / 2;
    b.top = rect.getMaxY() - b.diameter / 2;
    pw::Vec2 gun = layer.getGunPosition();
    b.gunX = gun.x;
    b.gunY = gun.y;
    b.shotType = layer.getShootBubbleType();
    const bubble* next = layer.getNextBubble();
    // Zero stands for no next bubble, and candidateAims then tries no swap.
    b.nextType = next ? next->getType() : 0;
    b.targetType = GameData::getInstance() ? GameData::getInstance()->getTargetType() : 0;
    b.type.assign(static_cast<size_t>(std::max(cells, 0)), 0);
    b.x.assign(b.type.size(), 0);
    b.y.assign(b.type.size(), 0);
    for (int key = 0; key < cells; ++key) {
        const bubble* cell = layer.getBubble(key);
        if (!cell) continue;
        pw::Vec2 at = layer.getBBGridPos(key);
        b.type[static_cast<size_t>(key)] = cell->getType();
        b.x[static_cast<size_t>(key)] = at.x;
        b.y[static_cast<size_t>(key)] = at.y;
    }
    // Cells touch when their centres are about one diameter apart.
    float reach = 1.2f * b.diameter;
    b.near.assign(b.type.size(), {});
    for (size_t i = 0; i < b.type.size(); ++i) {
        // Each pair is compared once and entered on both sides, so `near` is symmetric, as the
        // searches over it need.
        for (size_t j = i + 1; j < b.type.size(); ++j) {
            float dx = b.x[i] - b.x[j], dy = b.y[i] - b.y[j];
            if (dx * dx + dy * dy < reach * reach) {
                b.near[i].push_back(static_cast<int>(j));
                b.near[j].push_back(static_cast<int>(i));
            }
        }
    }
    return b;
}

namespace {

// The cells a shot of one colour can meet, ordered by height for a quick look-up.
struct Obstacles {
    std::vector<std::pair<float, float>> byY;  // (y, x)
};

Obstacles obstaclesFor(const BoardView& b, int colour) {
    Obstacles o;
    for (size_t k = 0; k < b.type.size(); ++k) {
        // The game's own rule decides what is solid for this colour, so the list holds for one
        // colour only and must be built again for another.
        if (GameLayer::checkState(b.type[k], colour, FILTER_SOLID)) o.byY.emplace_back(b.y[k], b.x[k]);
    }
    std::sort(o.byY.begin(), o.byY.end());
    return o;
}

Aim trace(const BoardView& b, const Obstacles& obstacles, double angle, int colour) {
    Aim aim;
    aim.angle = angle;
    aim.colour = colour;
    double radians = angle * kPi / 180;
    float dx = static_cast<float>(std::cos(radians)), dy = static_cast<float>(std::sin(radians));
    float px = b.gunX, py = b.gunY;
    // A fifth of the diameter is well below the contact distance, so a step does not leap over a
    // bubble: a diameter of 60 gives steps of 12 and a contact of 48. The minimum of 1 keeps the
    // shot moving.
    float stepLength = std::max(b.diameter / 5, 1.f);
    float contact = kContact * b.diameter;
    bool stopped = false;
    for (int i = 0; i < kMaxSteps && !stopped; ++i) {
        px += dx * stepLength;
        py += dy * stepLength;
        if (px < b.left) {
            // Mirrors the overshoot back inside, so the path keeps its length at a bounce: 3 units
            // past the wall become 3 units before it.
            px = 2 * b.left - px;
            dx = -dx;
        } else if (px > b.right) {
            px = 2 * b.right - px;
            dx = -dx;
        }
        if (py >= b.top) {
            py = b.top;
            stopped = true;
        }
        // Only cells within the contact distance in height are tested. The very low x makes the
        // search start before every cell at exactly that height.
        auto from = std::lower_bound(obstacles.byY.begin(), obstacles.byY.end(),
                                     std::make_pair(py - contact, -1e30f));
        for (auto it = from; it != obstacles.byY.end() && it->first < py + contact; ++it) {
            float ex = it->second - px, ey = it->first - py;
            if (ex * ex + ey * ey < contact * contact) {
                stopped = true;
                break;
            }
        }
    }
    // A path that used up its steps, such as a level one that only bounces between the walls, gets
    // no landing cell and no value.
    if (!stopped) return aim;
    // The shot is seated in the empty cell nearest to where it stopped.
    float best = 0;
    for (size_t k = 0; k < b.type.size(); ++k) {
        if (b.type[k] != 0) continue;
        float ex = b.x[k] - px, ey = b.y[k] - py;
        float d = ex * ex + ey * ey;
        if (aim.landingKey < 0 || d < best) {
            best = d;
            aim.landingKey = static_cast<int>(k);
        }
    }
    aim.value = landingValue(b, aim.landingKey, colour);
    return aim;
}

}  // namespace

Aim traceAim(const BoardView& b, double angle, int colour) {
    return trace(b, obstaclesFor(b, colour), angle, colour);
}

std::vector<Aim> candidateAims(const BoardView& board, double step, bool withSwap) {
    std::vector<Aim> aims;
    auto addRuns = [&](int colour, bool swap) {
        if (colour <= 0) return;
        // `step` must be above zero. A step of 2 gives 61 angles from 30 to 150; the tiny addition
        // keeps the last angle when rounding leaves the quotient just under a whole number.
        int steps = static_cast<int>(std::floor(120 / step + 1e-9));
        Obstacles obstacles = obstaclesFor(board, colour);
        std::vector<Aim> traced;
        for (int i = 0; i <= steps; ++i)
            traced.push_back(trace(board, obstacles, 30 + i * step, colour));
        for (size_t start = 0; start < traced.size();) {
            size_t end = start;
            // Neighbouring angles with the same landing cell form one run, and only its middle is
            // kept, as it is the least upset by a small change of angle. Indices 4 to 8 give 6.
            while (end + 1 < traced.size() && traced[end + 1].landingKey == traced[start].landingKey)
                ++end;
            if (traced[start].landingKey >= 0) {
                Aim middle = traced[(start + end) / 2];
                middle.swap = swap;
                aims.push_back(middle);
            }
            start = end + 1;
        }
    };
    addRuns(board.shotType, false);
    // A swap to the same colour would only repeat the aims already traced.
    if (withSwap && board.nextType > 0 && board.nextType != board.shotType) {
        addRuns(board.nextType, true);
    }
    std::stable_sort(aims.begin(), aims.end(), [](const Aim& a, const Aim& b) {
        // On equal value the aim that needs no swap comes first, then the smaller angle, so the
        // same board gives the same order each time.
        if (a.value != b.value) return a.value > b.value;
        if (a.swap != b.swap) return !a.swap;
        return a.angle < b.angle;
    });
    return aims;
}

}  // namespace pipwick::bot
