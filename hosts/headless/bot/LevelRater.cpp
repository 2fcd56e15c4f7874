// The branches of a rating: the level's own, and one per play.

#include "hosts/headless/bot/LevelRater.h"

#include <algorithm>
#include <memory>

#include "engine/base/Random.h"
#include "game/app/kvMainControl.h"
#include "game/board/GameLayer.h"
#include "hosts/headless/GameBoot.h"
#include "hosts/headless/SimPlayer.h"
#include "hosts/headless/bot/Aims.h"
#include "hosts/headless/bot/Branch.h"
#include "hosts/headless/bot/PlayerModel.h"

namespace pipwick::bot {

namespace {

constexpr long kMaxFrames = 60L * 60 * 20;
constexpr const char* kErrorMark = "error: ";

// One level's branch: plays the level's start, then runs the plays from its first shot.
class Rater {
public:
    Rater(const RateSettings& settings, int level) : settings_(settings), level_(level) {}

    bool moreShots(SimShot& shot) {
        if (used_ >= script_.size()) {
            if (!model_) startPlays();  // a play's branch returns here with its model
            const GameLayer* layer = playScreen();
            if (!layer) return false;
            shotsLeft_ = layer->getShotsLeft();
            script_ = model_->choose(readBoard(*layer));
            used_ = 0;
        }
        shot = script_[used_++];
        return true;
    }

    // The level ended: in a play its end is the answer; a level that ended before its
    // first shot ends so for every play.
    [[noreturn]] void playEnded(const SimResult& result) {
        if (model_) {
            // A won level fires its remaining shots as a bonus: what counts is what the
            // player still had when the winning shot left.
            Position end = positionOf(result);
            if (end.result == "won") end.shotsLeft = std::max(0, shotsLeft_ - 1);
            answerAndExit(end.encode());
        }
        LevelRating rating;
        rating.level = level_;
        for (long i = 0; i < settings_.plays; ++i)
            rating.add(positionOf(result));
        answerAndExit(rating.csvRow());
    }

private:
    static const GameLayer* playScreen() {
        kvMainControl* control = kvMainControl::getInst();
        return control ? dynamic_cast<const GameLayer*>(control->getGameLayer()) : nullptr;
    }

    void startPlays() {
        LevelRating rating;
        rating.level = level_;
        long won = 0, done = 0;
        std::vector<std::optional<std::string>> answers;
        std::optional<int> play = branchEach(
            static_cast<int>(settings_.plays), settings_.jobs, answers,
            [&](int, const std::string& answer) {
                std::optional<Position> end = Position::decode(answer);
                ++done;
                if (end && end->result == "won") ++won;
                if (settings_.progress) settings_.progress(done, won);
            });
        if (play) {
            uint64_t seed = playSeed(settings_.seed, static_cast<uint64_t>(*play));
            // The launcher's later colours differ from play to play, as they do for people.
            pw::seedGameRandom(static_cast<unsigned>(seed >> 32));
            model_ = std::make_unique<PlayerModel>(settings_.skill, seed);
            return;
        }
        for (const std::optional<std::string>& answer : answers) {
            std::optional<Position> end = answer ? Position::decode(*answer) : std::nullopt;
            if (!end) answerAndExit(std::string(kErrorMark) + "a play ended without a result");
            rating.add(*end);
        }
        answerAndExit(rating.csvRow());
    }

    const RateSettings& settings_;
    int level_;
    std::unique_ptr<PlayerModel> model_;
    std::vector<SimShot> script_;
    size_t used_ = 0;
    int shotsLeft_ = 0;  // at the last shot the model chose
};

}  // namespace

std::optional<LevelRating> rateLevel(int level, const RateSettings& settings,
                                     qzGameRecordingHost& host, std::string& error) {
    std::vector<std::optional<std::string>> answers;
    if (branchEach(1, 1, answers)) {
        std::string problem;
        if (!enterLevel(level, problem, settings.seed)) answerAndExit(kErrorMark + problem);
        Rater rater(settings, level);
        SimOptions sim;
        sim.maxFrames = kMaxFrames;
        sim.moreShots = [&](SimShot& shot) { return rater.moreShots(shot); };
        SimResult result;
        if (!playLevel(sim, host, result, problem)) answerAndExit(kErrorMark + problem);
        rater.playEnded(result);
    }
    const std::optional<std::string>& answer = answers[0];
    if (!answer) {
        error = "level " + std::to_string(level) + ": the rating stopped without a result";
        return std::nullopt;
    }
    if (answer->rfind(kErrorMark, 0) == 0) {
        error = answer->substr(std::string(kErrorMark).size());
        return std::nullopt;
    }
    std::optional<LevelRating> rating = LevelRating::fromCsv(*answer, error);
    if (rating) rating->level = level;
    return rating;
}

}  // namespace pipwick::bot
