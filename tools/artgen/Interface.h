#pragma once
// The interface: the shared kit of buttons, panels and icons ("res/sheets/common.json"), the
// play screen's pieces ("res/sheets/game.json"), the pictures of words in English and French
// ("res/sheets/words.json") and the level map's pieces ("res/sheets/map.json").

#include <string>
#include <vector>

#include "tools/artgen/Sheet.h"
#include "tools/artgen/Text.h"

namespace artgen {

void addCommonFrames(std::vector<Frame>& frames);
void addGameFrames(std::vector<Frame>& frames);
void addWordFrames(std::vector<Frame>& frames);
void addMapFrames(std::vector<Frame>& frames);

/// Lines of text stacked and centred, as one picture.
Image renderLines(const std::vector<std::string>& lines, const TextStyle& style, float maxWidth);

/// A picture of the stem's word in each language: "<stem>_EN.png" and "<stem>_FR.png".
struct WordPicture {
    std::string stem;
    std::vector<std::string> english, french;  // lines
    float size;
    int look;  // 0 white title, 1 gold, 2 dark on light
};
const std::vector<WordPicture>& wordPictures();

}  // namespace artgen
