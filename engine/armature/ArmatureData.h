#pragma once
// The parsed form of an animation data file: armatures, their bones and movements.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Types.h"

namespace pw {

/// One key of a bone in a movement; every value is filled in (absent ones hold the previous
/// key's, or the rest pose before the first key).
struct BoneKey {
    int frame = 0;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float opacity = 255;
    int display = 0;
    bool setsDisplay = false;  // the key names a display (or an earlier key did)
};

struct BoneTimeline {
    size_t bone = 0;            // index into ArmatureData::bones
    std::vector<BoneKey> keys;  // by frame, at least one
};

struct MovementData {
    std::string name;
    int duration = 1;  // frames
    bool loop = false;
    bool tween = true;
    std::vector<BoneTimeline> timelines;
};

struct DisplayData {
    std::string name;
    bool fileOnly = false;  // {"file": ...}: never a sprite frame
};

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone, -1: the armature
    Vec2 position;
    float rotation = 0, scaleX = 1, scaleY = 1;
    int zOrder = 0;
    std::vector<DisplayData> displays;
};

struct ArmatureData {
    std::string name;
    std::string folder;  // folder of the data file ("" when read from text)
    float frameRate = 60;
    std::vector<BoneData> bones;
    std::vector<MovementData> movements;
    std::unordered_map<std::string, size_t> movementIndex;

    const MovementData* findMovement(const std::string& movement) const {
        auto it = movementIndex.find(movement);
        return it == movementIndex.end() ? nullptr : &movements[it->second];
    }
};

}  // namespace pw
