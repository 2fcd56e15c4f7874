#pragma once
// The two sound switches (music, effects) and the gate every sound of the game goes through.

#include <string>

struct qzGameSound {
    int bgSound = 0;        // 0 = music on, 1 = off
    int effectSound = 0;    // 0 = effects on, 1 = off
    std::string musicPath;  // the background music currently selected

    /// The single record, made on first use.
    static qzGameSound& getInstance();

    /// Plays an effect (pitch 1, pan 0, gain 1) when effects are on; returns its id or 0.
    static unsigned playEffect(const std::string& path);
    /// The same gate with a chosen loop flag.
    static unsigned playEffect(const std::string& path, bool loop);

    /// Makes `path` the selected music: when it differs from the current one, the music
    /// stops and, with music on and a non-empty path, the new one starts looping.
    static void selectMusic(const std::string& path);
};
