#pragma once
// Every sound the game plays by name, synthesised: short effects and two music loops.
// Names ending in ".mp3" hold WAV data: the audio back end recognises a file by its
// contents, not by its name.

#include <string>
#include <vector>

#include "tools/artgen/Output.h"
#include "tools/artgen/Synth.h"

namespace artgen {

struct SoundRecipe {
    std::string path;  // e.g. "res/music/ballblast_po.mp3"
    Sound (*make)();
};

/// The sound effects (every name under res/music/ the game plays).
const std::vector<SoundRecipe>& soundEffects();
/// The two music loops: the menus' and the play screen's.
const std::vector<SoundRecipe>& musicLoops();

void writeSounds(Output& out, const std::vector<SoundRecipe>& recipes);

}  // namespace artgen
