#pragma once
// Bubble type ids and what each kind is: the filter predicates of the board queries, each
// type's own filter, the motion states, and the colour and tint tables.

#include "engine/base/Types.h"

/// Type ids with a rule of their own (1 to 7 are the colours).
namespace BubbleType {
constexpr int EMPTY = 0;
constexpr int FIRST_COLOR = 1;
constexpr int LAST_LEVEL_COLOR = 6;  // levels draw their colours from 1 to 6
constexpr int LAST_COLOR = 7;
constexpr int WATER = 8;
constexpr int ENERGY_BOMB = 9;
constexpr int STONE = 10;
constexpr int CLOUD = 11;
constexpr int FIREBALL = 12;
constexpr int BOMB = 13;
constexpr int SEVEN_COLOR = 14;
constexpr int ROW_PAINTER_BASE = 16;  // 17 to 23 paint their row in colour (id - 16)
constexpr int LINE = 24;
constexpr int WHEEL_HUB = 27;
constexpr int ROTATOR = 28;
constexpr int WOOD = 29;
constexpr int ANCHOR = 30;
constexpr int SWALLOWER = 31;
constexpr int STOPPER = 32;
constexpr int ALWAYS_LOOPING = 52;
constexpr int SIGHT_ITEM = 2001;
constexpr int EXTRA_SHOTS_ITEM = 2002;
}  // namespace BubbleType

/// Overlay type ids with a rule of their own.
namespace OverlayType {
constexpr int ICE = 501;
constexpr int CHANGING_COVER = 502;
}  // namespace OverlayType

/// The predicates of the board queries (GameLayer::checkState).
enum BUBBLE_FILTER_TYPE {
    FILTER_SAME_COLOR = 1000,
    FILTER_MATCHABLE = 1001,
    FILTER_PASSABLE = 1002,
    FILTER_OCCUPIED = 1003,
    FILTER_SOLID = 1004,
    FILTER_SEVEN_COLOR = 1005,
    FILTER_BOMB = 1006,
    FILTER_CLOUD = 1007,
    FILTER_LIGHTNING = 1008,
    FILTER_LINE = 1009,
    FILTER_MAGIC = 1010,
    FILTER_ANY_CELL = 1011,
    FILTER_SIGHT = 1013,
    FILTER_EXTRA_SHOTS = 1014,
    FILTER_COLOR = 1015,
    FILTER_ROUND_END = 1016,
    FILTER_ANCHOR = 1017,
};

enum BUBBLE_MOVE_STATE {
    MOVE_NONE = 0,     // just created
    MOVE_ACTION = 1,   // moved by view actions; the drawn position follows the view
    MOVE_SHOOT = 2,    // a flying shot
    MOVE_STATIC = 3,   // seated in the grid
    MOVE_FLY_OUT = 5,  // shot out at the end of a won level
};

inline bool isColorType(int type) {
    return type >= BubbleType::FIRST_COLOR && type <= BubbleType::LAST_COLOR;
}

/// The `filterType` a bubble of this type gets.
int ownFilterOfType(int type);

/// The pop particle and pop sprite frame of a colour; other types use colour 7's.
const char* popParticleOfType(int type);
const char* popFrameOfType(int type);

/// The tint of a colour (row-paint sweep, score pop-ups); white for other types.
pw::Color3B getBubbleColor(int type);
