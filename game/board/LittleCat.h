#pragma once
// The trapped creatures of a creature level and the markers of emptied top-row cells: small
// reference-counted objects that own one animation each on the play screen, and the choice
// of the cells that carry the creatures.

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace pw {
class Node;
}

enum CAT_TYPE { CAT_TRAPPED = 1 };

/// One trapped creature, drawn just above the field on the bubble that carries it.
class LittleCat : public pw::Ref {
public:
    /// A new creature owned by the caller (one reference).
    static LittleCat* create();
    ~LittleCat() override;

    /// Replaces the view with a new "tx_tz" animation at `position` (scale 0.7) and starts
    /// its cycle: "lost" once, then "wait" for 3 to 9 seconds, then "lost" again. The view is
    /// not added to any parent.
    pw::Node* initCat(CAT_TYPE kind, int key, const pw::Vec2& at);
    /// Takes the view off the screen and forgets it.
    void removeCat();
    /// Draws the view at `position`.
    void update(float dt);

    int mapKey = -1;
    pw::Node* node = nullptr;  // retained
    pw::Vec2 position;
    CAT_TYPE kind = CAT_TRAPPED;

private:
    LittleCat() = default;
    void playLost();
};

/// The marker of an emptied top-row cell; destroying it removes its view.
class emptyStar : public pw::Ref {
public:
    /// A new marker owned by the caller, its "zhdxg" view (playing "wait") at `at`.
    static emptyStar* create(int key, const pw::Vec2& at);
    ~emptyStar() override;

    pw::Node* node = nullptr;  // retained
    pw::Vec2 position;
    int mapKey = -1;

private:
    emptyStar() = default;
};

/// Releases a reference-counted object when its holder goes.
struct RefRelease {
    void operator()(pw::Ref* r) const {
        if (r) r->release();
    }
};
using LittleCatPtr = std::unique_ptr<LittleCat, RefRelease>;
using EmptyStarPtr = std::unique_ptr<emptyStar, RefRelease>;

/// Chooses the cells of up to `total` creatures in the first `rows` rows. The first creature
/// goes to row 0, each next one `rows` / `total` rows further down (wrapping to row 0); a row
/// with no free candidate passes the search on to the next row. `candidates(row)` gives the
/// row's eligible cells in order; `pick(n)` chooses one of n (0..n-1). Cells already chosen
/// are never chosen twice. When the rows run out of candidates, fewer cells are returned.
std::vector<int> chooseCatCells(int total, int rows,
                                const std::function<std::vector<int>(int row)>& candidates,
                                const std::function<int(int n)>& pick);
