#pragma once
// Replays: every level played to its end becomes one line of JSON in "replays.jsonl" in the
// writable folder: the level, the seed its play started from, a fingerprint of the level's
// record, the shots in the syntax of `pipwick sim --shots` (angles as the launcher fired
// them, "swap", "prop:I") and the result. `pipwick sim --replay` plays a line back.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ReplayEntry {
    int level = 0;                   // 1 is the first
    unsigned seed = 0;               // the game's generator at the level start
    std::string levelHash;           // levelFingerprint() of the level's record when it was played
    std::vector<std::string> shots;  // "87.2500", "swap", "prop:2"
    bool tutorial = false;           // a tutorial step opened (its shots are not listed)
    std::string revive;              // "", "gold" or "video": how the revive was taken
    std::string result;              // "won" or "lost"
    int score = 0;
    int stars = 0;

    /// The shots as one `--shots` list.
    std::string shotList() const;
    /// One line of JSON, without the newline.
    std::string toJsonLine() const;
    /// Reads a line written by toJsonLine; false with `error` saying what is wrong.
    static bool fromJsonLine(const std::string& line, ReplayEntry& entry, std::string& error);
};

/// Where replays are kept: "replays.jsonl" in the writable folder.
std::string replayFilePath();

/// A short text that changes whenever level `index`'s record (or the column count that cuts
/// its grid) changes; empty when there is no such level.
std::string levelFingerprint(int index);

/// Records one level as the play screen plays it, and appends it when the level ends.
class ReplayRecorder {
public:
    /// The seed the next level start uses instead of drawing one (a replay played back).
    static void setNextSeed(std::optional<unsigned> seed);
    /// The seed for a level start: the one set by setNextSeed (used once), else one drawn
    /// from the game's generator. The caller seeds the generator with it.
    static unsigned takeSeed();

    void start(int levelIndex, unsigned seed);
    /// A shot fired at `degrees` (90 straight up).
    void shot(double degrees);
    /// Touches between on and off come from a tutorial step, which fires its own shots again
    /// when the level is played back: they are not listed.
    void tutorialTouch(bool on) { tutorialTouch_ = on; }
    void swap();
    /// A tutorial step opened: the level is played back following the tutorial.
    void tutorialShown();
    void prop(int index);
    /// The level ended: appends its line to the replay file. Nothing when no level started.
    void finish(bool won, int score, int stars, int revives, bool byVideo);

private:
    bool recording_ = false;
    bool tutorialTouch_ = false;
    ReplayEntry entry_;
};
