// The tables of bubble kinds: each type's filter, the filter predicates, colours and tints.
#include "game/board/BubbleKinds.h"

namespace {

// One row of the pop table: the particle file and the sprite frame that belong to the same look.
struct ColorLook {
    const char* particle;
    const char* frame;
};

// Index 0 is colour 1; the last entry also serves every type that is not a colour.
constexpr ColorLook kColorLooks[] = {
    {"res/particle/tx_paopaops_blue.plist", "texiaog_1.png"},
    {"res/particle/tx_paopaops_red.plist", "texiaog_2.png"},
    {"res/particle/tx_paopaops_yellow.plist", "texiaog_3.png"},
    {"res/particle/tx_paopaops_purple.plist", "texiaog_4.png"},
    {"res/particle/tx_paopaops_green.plist", "texiaog_5.png"},
    {"res/particle/tx_paopaops_pink.plist", "texiaog_6.png"},
    {"res/particle/tx_paopaops_yellow.plist", "texiaog_2.png"},
};

const ColorLook& lookOf(int type) {
    // Colour 3 reads index 2. Types 0 and 24 are not colours, so both read index 6, which keeps
    // the index inside the table for any type.
    return kColorLooks[isColorType(type) ? type - 1 : BubbleType::LAST_COLOR - 1];
}

}  // namespace

int ownFilterOfType(int type) {
    using namespace BubbleType;
    // Comes first so that EMPTY and any negative type share the colours' answer.
    if (type <= LAST_COLOR) return FILTER_SAME_COLOR;
    switch (type) {
        case WATER:
        case FIREBALL:
            return FILTER_PASSABLE;
        case ENERGY_BOMB:
        case BOMB:
            return FILTER_BOMB;
        case SEVEN_COLOR:
        // These ids behave as SEVEN_COLOR does in board queries, though each keeps its own type.
        case 201:
        case 202:
        case 203:
            return FILTER_SEVEN_COLOR;
        case CLOUD:
            return FILTER_CLOUD;
        case 401:
        case 402:
        case 403:
            return FILTER_LIGHTNING;
        case 501:
        case 502:
        case 503:
            return FILTER_MAGIC;
        case LINE:
            return FILTER_LINE;
        case ROTATOR:
        case WOOD:
            return FILTER_ROUND_END;
        default:
            // Kinds not listed, such as STONE and ANCHOR, also land here. FILTER_SAME_COLOR
            // therefore does not prove that a bubble is a colour; isColorType tests that. A new
            // kind with its own board rule needs a case above.
            return FILTER_SAME_COLOR;
    }
}

const char* popParticleOfType(int type) {
    return lookOf(type).particle;
}
const char* popFrameOfType(int type) {
    return lookOf(type).frame;
}

pw::Color3B getBubbleColor(int type) {
    switch (type) {
        case 1:
            return {20, 123, 239};
        case 2:
            return {224, 35, 28};
        case 3:
            return {248, 199, 42};
        case 4:
            return {179, 8, 233};
        case 5:
            return {42, 179, 46};
        default:
            return pw::Color3B::WHITE;
    }
}
