// Reading, encoding and decoding positions of a level.

#include "hosts/headless/bot/Position.h"

#include <cstdio>
#include <sstream>

#include "game/app/kvMainControl.h"
#include "game/board/Bubble.h"
#include "game/board/GameData.h"
#include "game/board/GameLayer.h"
#include "hosts/headless/SimPlayer.h"

namespace pipwick::bot {

namespace {

// Captures a level's standing as a Position, from the running game or from a finished simulation,
// and carries it between processes as one line of text. positionNow and positionOf fill the
// fields, encode writes eight name=value words, and decode turns such a line back or refuses it.
// Both readers fold the cell types through mix in cell order, so the digest depends on which cell
// holds which bubble and not just on how many there are.
uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

}  // namespace

double Position::goalShare() const {
    if (total <= 0) return 1;
    // The cast comes before the division, so 3 of 4 gives 0.75 where integer division would give
    // 0. Progress past the goal, such as 12 of 10, is capped to 1 below.
    double share = static_cast<double>(progress) / total;
    return share > 1 ? 1 : share;
}

std::string Position::encode() const {
    char text[256];
    std::snprintf(text, sizeof text,
                  "result=%s score=%d stars=%d progress=%d total=%d shotsLeft=%d bubbles=%d "
                  "board=%llu",
                  result.c_str(), score, stars, progress, total, shotsLeft, bubbles,
                  static_cast<unsigned long long>(board));
    return text;
}

std::optional<Position> Position::decode(const std::string& text) {
    Position p;
    std::istringstream in(text);
    std::string word;
    int fields = 0;
    // Words are split at whitespace, so a value may not contain a space.
    while (in >> word) {
        size_t eq = word.find('=');
        if (eq == std::string::npos) return std::nullopt;
        std::string name = word.substr(0, eq), value = word.substr(eq + 1);
        try {
            if (name == "result") {
                p.result = value;
            } else if (name == "board") {
                p.board = std::stoull(value);
            } else {
                // std::stoi throws on text that is not a number or does not fit an int; the catch
                // turns that into std::nullopt.
                int v = std::stoi(value);
                if (name == "score") p.score = v;
                else if (name == "stars") p.stars = v;
                else if (name == "progress") p.progress = v;
                else if (name == "total") p.total = v;
                else if (name == "shotsLeft") p.shotsLeft = v;
                else if (name == "bubbles") p.bubbles = v;
                else return std::nullopt;
            }
        } catch (...) {
            return std::nullopt;
        }
        ++fields;
    }
    if (fields != 8) return std::nullopt;
    return p;
}

Position positionNow() {
    Position p;
    GameData* data = GameData::getInstance();
    kvMainControl* control = kvMainControl::getInst();
    const GameLayer* layer =
        control ? dynamic_cast<const GameLayer*>(control->getGameLayer()) : nullptr;
    if (data) {
        p.score = data->getScore();
        p.progress = data->getTargetNumber();
    }
    // Without a play screen only score and progress are filled; the digest stays 0.
    if (!layer) return p;
    p.total = layer->getTargetTotal();
    p.shotsLeft = layer->getShotsLeft();
    uint64_t h = 1469598103934665603ull;
    for (int key = 0; key < layer->getCellCount(); ++key) {
        const bubble* b = layer->getBubble(key);
        int type = b ? b->getType() : 0;
        // Empty cells are not counted but still enter the digest, which keeps every later cell at
        // its place in the sequence.
        if (type > 0) ++p.bubbles;
        h = mix(h, static_cast<uint64_t>(type) + 1);
    }
    const bubble* next = layer->getNextBubble();
    h = mix(h, static_cast<uint64_t>(layer->getShootBubbleType()));
    h = mix(h, static_cast<uint64_t>(next ? next->getType() : 0));
    // Solver::search drops positions whose digest repeats, so equal boards with different shots
    // left must fold in different values.
    h = mix(h, static_cast<uint64_t>(p.shotsLeft));
    p.board = h;
    return p;
}

Position positionOf(const SimResult& result) {
    Position p;
    p.result = result.result;
    p.score = result.score;
    p.stars = result.stars;
    p.progress = result.targetProgress;
    p.total = result.targetTotal;
    p.shotsLeft = result.shotsLeft;
    uint64_t h = 1469598103934665603ull;
    for (int type : result.cells) {
        if (type > 0) ++p.bubbles;
        h = mix(h, static_cast<uint64_t>(type) + 1);
    }
    p.board = h;
    return p;
}

}  // namespace pipwick::bot
