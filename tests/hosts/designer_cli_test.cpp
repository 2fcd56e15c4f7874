// What a level designer meets on the command line: every command describes itself, stays
// quiet unless asked, reads a copy of res/ over the built resources, draws a board as text,
// and refuses a level that cannot be laid out, as the game does.

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "game/app/kvMainControl.h"
#include "game/data/GameConfig.h"
#include "game/data/JsonRead.h"
#include "game/screens/kvPopupLayer.h"
#include "hosts/headless/Commands.h"
#include "hosts/headless/GameBoot.h"
#include "tests/hosts/RunPipwick.h"
#include "tests/support/TempDir.h"

namespace {

using pwtest::runPipwickCaptured;

// A copy of the shipped res/ alone, as a designer makes one, with level edits.
class DesignerCopy {
public:
    DesignerCopy() {
        std::filesystem::copy(std::string(PIPWICK_SOURCE_DIR) + "/res", dir_.file("res"),
                              std::filesystem::copy_options::recursive);
    }
    const std::string& root() const { return dir_.path(); }
    void editLevel(int number, const std::function<void(Json::Value&)>& change) {
        Json::Value doc;
        ASSERT_TRUE(jsonread::parse(pwtest::readFile(dir_.file("res/config")), doc));
        change(doc["level"][number - 1]);
        dir_.write("res/config", Json::writeString(Json::StreamWriterBuilder(), doc));
    }

private:
    pwtest::TempDir dir_;
};

// Every "--name" of a usage line.
std::vector<std::string> optionsOf(const std::string& usage) {
    std::vector<std::string> names;
    for (size_t at = usage.find("--"); at != std::string::npos; at = usage.find("--", at + 2)) {
        size_t end = usage.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", at + 2);
        names.push_back(usage.substr(at, end - at));
    }
    return names;
}

TEST(DesignerCli, EveryCommandDescribesEachOfItsOptions) {
    for (const pipwick::Command& c : pipwick::commands()) {
        SCOPED_TRACE(c.name);
        pwtest::PipwickRun help = runPipwickCaptured({c.name, "--help"});
        EXPECT_EQ(help.code, 0);
        EXPECT_EQ(help.out.rfind(std::string("pipwick ") + c.name + ": ", 0), 0u) << help.out;
        for (const std::string& option : optionsOf(c.usage)) {
            // Each option of the usage line has a line of its own that says what it does.
            EXPECT_NE(help.out.find("\n  " + option), std::string::npos) << option << help.out;
        }
        pwtest::PipwickRun version = runPipwickCaptured({c.name, "--version"});
        EXPECT_EQ(version.code, 0);
        // "pipwick 1.2.3" and maybe the commit.
        EXPECT_EQ(version.out.rfind("pipwick ", 0), 0u) << version.out;
        EXPECT_EQ(std::count(version.out.begin(),
                             version.out.begin() + version.out.find_first_of(" \n", 8), '.'),
                  2)
            << version.out;
    }
    pwtest::PipwickRun top = runPipwickCaptured({"--help"});
    EXPECT_EQ(top.code, 0);
    for (const char* word :
         {"--skip-tutorial", "prop:I", "--replay", "--grid", "--json", "--verbose", "--version"})
        EXPECT_NE(top.out.find(word), std::string::npos) << word;
    EXPECT_EQ(runPipwickCaptured({"--version"}).code, 0);
}

TEST(DesignerCli, QuietUnlessVerbose) {
    pwtest::PipwickRun quiet = runPipwickCaptured({"sim", "--level", "1", "--shots", "90"});
    EXPECT_EQ(quiet.code, 0);
    EXPECT_EQ(quiet.err, "");
    pw::LogPriority before = pw::logThreshold();
    pwtest::PipwickRun verbose =
        runPipwickCaptured({"render", "--screen", "loading", "--out", "/dev/null", "--verbose"});
    EXPECT_NE(verbose.err.find("resource pack:"), std::string::npos) << verbose.err;
    EXPECT_EQ(pw::logThreshold(), before);  // --verbose lasts one command
}

TEST(DesignerCli, ACopyOfResIsLaidOverTheBuild) {
    DesignerCopy copy;
    pwtest::TempDir out;
    // res/ alone: the art and the pack come from the build, so the picture is the same.
    ASSERT_EQ(runPipwickCaptured({"render", "--level", "1", "--out", out.file("build.png")}).code,
              0);
    pwtest::PipwickRun overlaid = runPipwickCaptured(
        {"render", "--level", "1", "--res", copy.root(), "--out", out.file("copy.png")});
    ASSERT_EQ(overlaid.code, 0);
    EXPECT_EQ(overlaid.err, "");
    EXPECT_EQ(pwtest::readFile(out.file("build.png")), pwtest::readFile(out.file("copy.png")));

    // A file of the copy wins over the pack's of the same name.
    copy.editLevel(1, [](Json::Value& l) { l["targetGrids"][0] = 10; });
    pwtest::PipwickRun board = runPipwickCaptured({"board", "--level", "1", "--res", copy.root()});
    ASSERT_EQ(board.code, 0);
    Json::Value v;
    ASSERT_TRUE(jsonread::parse(board.out, v));
    EXPECT_EQ(v["cells"][0].asInt(), 10);

    // A folder that is not one, or holds no res/, is refused before anything is read.
    for (const std::string& bad : {out.file("none"), out.path()}) {
        pwtest::PipwickRun r = runPipwickCaptured({"check", "--res", bad});
        EXPECT_EQ(r.code, 2) << bad;
        EXPECT_NE(r.err.find("--res " + bad + ": "), std::string::npos) << r.err;
    }
}

TEST(DesignerCli, BoardGridDrawsTheHexRowsAndTheirCovers) {
    DesignerCopy copy;
    copy.editLevel(1, [](Json::Value& l) {
        l["targetGrids"][11] = 10;  // row 1, column 1: a stone
        Json::Value ice(Json::arrayValue);
        ice.append(501);
        ice.append(11);
        l["stateGrids"] = Json::Value(Json::arrayValue);
        l["stateGrids"].append(ice);
    });
    pwtest::PipwickRun r =
        runPipwickCaptured({"board", "--level", "1", "--res", copy.root(), "--grid"});
    ASSERT_EQ(r.code, 0) << r.err;
    Json::Value v;
    ASSERT_TRUE(jsonread::parse(r.out, v)) << r.out;
    const Json::Value& rows = v["grid"];
    ASSERT_EQ(static_cast<int>(rows.size()), v["mapRows"].asInt());
    EXPECT_NE(rows[0].asString()[0], ' ');
    // Row 1 is shifted half a cell: one space, then two characters a cell.
    EXPECT_EQ(rows[1].asString().substr(0, 1), " ");
    EXPECT_EQ(rows[1].asString().substr(3, 2), "S*") << rows[1].asString();
    EXPECT_EQ(v["legend"]["S"].asString(), "stone (10)");
    EXPECT_EQ(v["legend"]["x*"].asString(), "covered by ice (501)");
    EXPECT_EQ(rows[static_cast<int>(rows.size()) - 1].asString().find_first_not_of(" ."),
              std::string::npos);  // the empty row below the bubbles
}

// The level plays from the seed given: sim opens on the board that board lays out.
TEST(DesignerCli, BoardShowsTheLayoutSimPlaysWithTheSameSeed) {
    for (const char* seed : {"1", "7"}) {
        pwtest::PipwickRun board = runPipwickCaptured({"board", "--level", "4", "--seed", seed});
        pwtest::PipwickRun sim =
            runPipwickCaptured({"sim", "--level", "4", "--seed", seed, "--max-frames", "300"});
        Json::Value b, s;
        ASSERT_TRUE(jsonread::parse(board.out, b) && jsonread::parse(sim.out, s)) << seed;
        EXPECT_EQ(b["cells"], s["cells"]) << seed;
    }
}

// A level whose board is larger than the game holds is refused everywhere, never played as an
// empty board (an instant win).
TEST(DesignerCli, ALevelThatCannotBeLaidOutIsRefused) {
    DesignerCopy copy;
    copy.editLevel(2, [](Json::Value& l) {
        Json::Value& grid = l["targetGrids"];
        while (grid.size() < 70000)
            grid.append(1);
    });
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"sim", "--level", "2", "--shots", "90"},
          std::vector<std::string>{"render", "--level", "2", "--out", "/dev/null"}}) {
        std::vector<std::string> withRes = args;
        withRes.insert(withRes.end(), {"--res", copy.root()});
        pwtest::PipwickRun r = runPipwickCaptured(withRes);
        EXPECT_EQ(r.code, 1) << args[0];
        EXPECT_NE(r.err.find("level 2 cannot be laid out: its board of 7002 rows of 10 holds"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.out.find("\"won\""), std::string::npos);
    }

    // The play screen itself logs why and goes back, without a result for the level.
    pipwick::HeadlessGame::Options options;
    options.searchPaths = pipwick::resourceSearchPaths(copy.root());
    options.overlay = copy.root();
    pipwick::HeadlessGame game(options);
    ASSERT_TRUE(game.booted() && pipwick::finishLoading(6000));
    std::vector<std::string> warnings;
    pw::LogSink hostSink =
        pw::setLogSink([&](pw::LogPriority p, const std::string&, const std::string& text) {
            if (p == pw::LogPriority::Warn) warnings.push_back(text);
        });
    GameConfig* config = GameConfig::getInst();
    config->currentLevel = 1;
    pw::Scene* play = kvMainControl::getInst()->toGameScene();
    ASSERT_NE(play, nullptr);
    game.step(120);
    pw::setLogSink(hostSink);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("level 2 cannot be played: its board of 7002 rows", 0), 0u)
        << warnings[0];
    // Back to the level map.
    EXPECT_NE(pw::Director::getInstance()->getRunningScene(), play);
    EXPECT_NE(pw::Director::getInstance()->getRunningSceneChildByTag(PopupTag::kLevelMap), nullptr);
    EXPECT_EQ(config->maxLevel, 0);
    EXPECT_EQ(config->getLevelData(1)->passedStars, 0);
}

}  // namespace
