#pragma once
// Candidate aims: the angles of the launcher that reach distinct landing cells, found by
// tracing the shot's straight path with its side-wall rebounds over a copy of the board, and
// what each landing is worth on the grid alone (the group it pops, the bubbles that drop).

#include <vector>

class GameLayer;

namespace pipwick::bot {

struct Aim {
    double angle = 90;   // degrees from the launcher, as `pipwick sim --shots` takes them
    bool swap = false;   // fired after a swap: with the next bubble's colour
    int colour = 0;      // the type the shot has
    int landingKey = -1;
    double value = 0;    // the grid look-ahead: popped + 1.5 dropped + 5 targets, roughly
};

/// A copy of what the play screen shows of its field: read once per decision, never changing
/// the game (a bot's look never alters what a replay of its shots does).
struct BoardView {
    std::vector<int> type;           // by key; 0 empty
    std::vector<float> x, y;         // cell centres (the wheel turned as it stands)
    std::vector<std::vector<int>> near;  // the touching cells of each cell
    int cols = 0;
    float diameter = 0;
    float left = 0, right = 0, top = 0;  // the limits of a bubble centre
    float gunX = 0, gunY = 0;
    int shotType = 0, nextType = 0, targetType = 0;
};

BoardView readBoard(const GameLayer& layer);

/// Aims in `step`-degree steps from 30 to 150, one per run of neighbouring angles that land
/// on the same cell (its middle angle), for the launcher's bubble and, with `withSwap` and a
/// next bubble of another colour, for the next bubble after a swap. Sorted best value first,
/// ties by angle, so the order never depends on anything but the board.
std::vector<Aim> candidateAims(const BoardView& board, double step, bool withSwap);

/// Where a shot of `colour` fired at `angle` lands, and what the landing is worth.
Aim traceAim(const BoardView& board, double angle, int colour);

}  // namespace pipwick::bot
