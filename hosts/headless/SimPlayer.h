#pragma once
// The simulated player of `pipwick sim`: plays the level that is being opened on the play
// screen with a scripted list of shots, at a fixed step of 1/60 s, and collects what happened.

#include <functional>
#include <string>
#include <vector>

class qzGameRecordingHost;

namespace pipwick {

struct SimShot {
    bool swap = false;
    double angle = 90;  // degrees from the launcher, 90 straight up
    int prop = -1;      // a tap on the prop bar's item of this catalogue index
};

enum class SimRevive { Decline, Gold, Video };

/// Rewarded videos: always ready and never answered (the default), none ready, or ready and
/// watched to the end (Ok) or broken off (Fail) whenever the game shows one.
enum class SimVideo { Ready, None, Ok, Fail };

struct SimOptions {
    std::vector<SimShot> shots;
    long maxFrames = 72000;
    SimRevive revive = SimRevive::Decline;
    /// Every tutorial step counts as done; otherwise each step shown is followed by a touch
    /// on the place it points at.
    bool skipTutorial = false;
    SimVideo video = SimVideo::Ready;
    /// Each shot's entry carries the board and the launcher as the shot settled.
    bool trace = false;
    /// Asked for one more shot each frame the list is used up and the play takes a shot: a
    /// shot it gives is appended to the list and played as a listed one would be (so the
    /// grown list replays the same game); false lets the play settle and stop as it does
    /// at the end of a list.
    std::function<bool(SimShot& shot)> moreShots;
};

struct SimShotRecord {
    double angle = 0;
    int type = 0;
    int seatedKey = -1;
    int popped = 0;
    int dropped = 0;
    int scoreAfter = 0;
    int combo = 0;    // the streak of successful shots once it settled
    int targets = 0;  // the goal's progress once it settled
    /// The "trace" object (JSON), empty unless asked for.
    std::string trace;
};

struct SimResult {
    std::string result = "unfinished";  // "won", "lost" or "unfinished"
    int score = 0;
    int shotsFired = 0;
    int shotsLeft = 0;
    int stars = 0;  // stars earned (a won level only)
    int targetProgress = 0;
    int targetTotal = 0;
    int combosMax = 0;  // the longest streak of successful shots
    int revives = 0;
    long frames = 0;
    std::vector<SimShotRecord> shots;
    std::vector<int> cells;
    std::vector<std::string> events;  // the statistics messages, as the host got them

    /// One JSON object, its fields always in the same order.
    std::string toJson() const;
};

/// Parses a comma-separated list of angles (30 to 150), the word "swap" and "prop:I" (a tap
/// on the prop of catalogue index I).
bool parseShotList(const std::string& text, std::vector<SimShot>& shots, std::string& error);

/// Answers, as `video` says, the rewarded videos the game has asked the host to show since
/// its message number `seen`, which moves past them.
void answerVideos(const qzGameRecordingHost& host, SimVideo video, size_t& seen);

/// Plays the level the game is entering (after enterLevel) until it has finished, the list
/// is used up with no shot in flight, or `maxFrames` frames have run. False with `error` set
/// when there is no play screen.
bool playLevel(const SimOptions& options, qzGameRecordingHost& host, SimResult& result,
               std::string& error);

}  // namespace pipwick
