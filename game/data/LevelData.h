#pragma once
// A level record of "res/config" and a bubble view record of "res/bubbleLogic".

#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace Json {
class Value;
}

/// One level.
struct LevelData {
    int id = 0;          // the level index, from 0
    int targetKind = 0;  // read only for the extra records
    int star1 = 10;      // score thresholds for one, two and three stars
    int star2 = -1;
    int star3 = 0;
    int shootNumber = 0;    // shot budget
    int targetNumber1 = 0;  // how many targets the goal asks for
    int targetType1 = 0;    // what the goal counts: 50, 51, 52, 27 or a bubble type
    int gameType = 0;       // 0 standard, 1 wheel level
    int passedStars = 0;    // best stars so far
    int passedScore = 0;    // best score so far
    int targetRows = 0;
    std::vector<std::vector<int>> targetGrids;  // rows of `mapCols` cells, row 0 on top
    std::vector<std::vector<int>> stateGrids;   // [overlay type, key, key, ...]

    /// A level record from an element of "level" (the defaults when `obj` is not an object):
    /// the grid is cut into whole rows of `mapCols` cells, a last partial row dropped.
    static LevelData fromJson(int index, const Json::Value& obj, int mapCols);
    /// An extra record ("arcadelevel", "newtestlevel"): "targetKind" and a grid of exactly
    /// `rows` rows, missing cells 0; `targetRows` stays 0.
    static LevelData extraFromJson(int index, const Json::Value& obj, int mapCols, int rows);
};

/// How a bubble type looks.
struct BubbleData {
    int ID = 0;
    std::string sp;         // sprite frame; empty means "bubble_0.png"
    std::string armadata;   // skeletal animation data file; empty: no animation
    std::string arma;       // animation to create
    std::string anim;       // movement that plays on the bubble
    std::string particle;   // particle file shown on the bubble; empty: none
    std::string eraseanim;  // movement played when erased
    pw::Vec2 partPos;       // where the particle sits inside the sprite
    float size = 0;         // nominal animation size; above 46 the animation is scaled down

    static BubbleData fromJson(const Json::Value& obj);
};
