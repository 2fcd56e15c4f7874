// pipwick ui: clear answers to malformed options and scripts, one JSON line per step, the
// clock and the data folder a script shares between runs, and the player's flows through
// the start screen, the level map, the stamina popup, and a level from its start through its
// finish or pause popup to the map.

#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "hosts/headless/Commands.h"
#include "tests/hosts/ui_fixture.h"
#include "tests/support/TempDir.h"

using namespace uitest;

TEST(UiCommand, BadOptionsAreUsageErrorsAndBadStepsNameTheStep) {
    struct Case {
        Args args;
        int code;
        std::string message;  // part of what stderr says
    };
    // Code 2 answers a bad option and code 1 a bad script. In `back;jump:3` the first step is
    // valid, yet the run must print nothing, not even the launch line.
    const Case cases[] = {
        {{}, 2, "--script is required"},
        {{"--script", "back", "--video", "maybe"}, 2, "--video"},
        {{"--script", "back", "--now", "-5"}, 2, "--now"},
        {{"--script", "back", "--lang", "de"}, 2, "--lang"},
        {{"--script", "back", "--speed", "2"}, 2, "--speed"},
        {{"--script", ""}, 1, "no steps"},
        {{"--script", "back;jump:3"}, 1, "step 2 'jump:3'"},
        {{"--script", "tap:"}, 1, "step 1 'tap:'"},
        {{"--script", "back:now"}, 1, "is written back"},
        {{"--script", "touch:10"}, 1, "X,Y"},
        {{"--script", "drag:1,2,3,x"}, 1, "X1,Y1,X2,Y2"},
        {{"--script", "wait:-1"}, 1, "seconds"},
        {{"--script", "wait:1e3"}, 1, "seconds"},
        {{"--script", "clock:60"}, 1, "+SECONDS"},
        {{"--script", "until:scene=shop"}, 1, "scene="},
        {{"--script", "until:popup=999"}, 1, "popup="},
        {{"--script", "shoot:10"}, 1, "angle"},
        {{"--script", "shot:left"}, 1, "swap"},
        {{"--script", "tap:level@0"}, 1, "level@N"},
        {{"--script", "tap:a/b/c"}, 1, "PARENT/NAME"},
        {{"--script", "screenshot:x.jpg"}, 1, ".png"},
    };
    for (const Case& c : cases) {
        UiRun r = ui(c.args);
        SCOPED_TRACE(r.err);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.message), std::string::npos);
        EXPECT_TRUE(r.out.empty());  // nothing runs before the whole script is checked
    }
}

TEST(UiCommand, AMissingWidgetStopsTheRunNamingTheStepAndWhatIsVisible) {
    UiRun r = ui({"--now", kNow, "--script", "wait:0.5;tap:noSuchButton;back"});
    EXPECT_EQ(r.code, 1);
    ASSERT_EQ(r.lines.size(), 2u);  // launch and the wait; nothing after the failure
    EXPECT_EQ(r.lines[0]["step"], "launch");
    EXPECT_EQ(r.lines[1]["step"], "wait:0.5");
    // Messages number the steps from 1, so the tap after the wait is step 2, the index its line
    // would have had.
    EXPECT_NE(r.err.find("step 2 'tap:noSuchButton'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("visible:"), std::string::npos) << r.err;
}

TEST(UiCommand, EveryLineCarriesTheFieldsOthersReadAndTheLaunchMessages) {
    UiRun r = ui({"--now", kNow, "--script", "wait:1"});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u);
    for (const Json::Value& line : r.lines) {
        for (const char* field : {"step", "scene", "popups", "gold", "stamina", "props", "bottles",
                                  "maxLevel", "currentLevel", "stars", "store", "host"})
            EXPECT_TRUE(line.isMember(field)) << field;
        for (const char* field : {"seconds", "points", "maxPoints", "nextPointIn", "unlimitedLeft"})
            EXPECT_TRUE(line["stamina"].isMember(field)) << field;
    }
    const Json::Value& launch = r.lines[0];
    EXPECT_EQ(launch["scene"], "start");
    // The size is asserted first because the checks below index entries 0 and 1.
    ASSERT_GE(launch["host"].size(), 2u);
    EXPECT_EQ(launch["host"][0]["method"], "onAdEvent");
    EXPECT_EQ(launch["host"][0]["code"], 0);   // AD_INIT
    EXPECT_EQ(launch["host"][1]["code"], 1);   // AD_LAUNCH
    EXPECT_EQ(r.lines[1]["host"].size(), 0u);  // a step lists only its own calls
    EXPECT_EQ(launch["maxLevel"], 1);
    EXPECT_EQ(launch["stamina"]["points"], launch["stamina"]["maxPoints"]);  // a first start
}

TEST(UiCommand, ADamagedDataFolderStartsAsTheGameDoes) {
    pwtest::TempDir data;
    data.write("UserDefault.sqlite", "this is no database");
    // Nine bytes: two escapes and seven letters. The second escape ends before `g`, which is no
    // hex digit; a word starting with a to f would be read as part of it.
    data.write("ecruoseremag", std::string("\x01\x02garbage", 9));
    UiRun r = ui({"--data", data.path(), "--now", kNow, "--script", "wait:0.1"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.lines[0]["scene"], "start");
    // Searching with rfind from position 0 matches only at the start of a name, so any suffix
    // after `.corrupt` is accepted while the plain file name is not.
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
        keptAside |= entry.path().filename().string().rfind("UserDefault.sqlite.corrupt", 0) == 0;
    EXPECT_TRUE(keptAside);
}

TEST(UiCommand, ANewPlayerGoesStraightIntoLevelOneAndTheNextStartOpensTheMap) {
    pwtest::TempDir data;
    // The empty folder makes this a first start, so the tap leads into play and not to the map.
    // The second run needs the same `data`, since it builds on what this one stored.
    UiRun first =
        ui({"--data", data.path(), "--now", kNow, "--script", "tap:puzzleBtn;until:scene=play"});
    ASSERT_EQ(first.code, 0) << first.err;
    ASSERT_EQ(first.lines.size(), 3u);
    EXPECT_EQ(first.lines[1]["scene"], "play");
    const Json::Value& atLaunch = first.lines[0]["stamina"];
    const Json::Value& inPlay = first.lines[2]["stamina"];
    EXPECT_EQ(inPlay["points"].asInt(), atLaunch["points"].asInt() - 5);  // spent once
    EXPECT_EQ(first.lines[2]["store"]["FirstUseAPP"], 1);

    // An hour later, the same player: the map, and the stamina has come back.
    UiRun second = ui({"--data", data.path(), "--now", "1767229200", "--script", "tap:puzzleBtn"});
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(second.lines[0]["stamina"]["points"], atLaunch["points"]);
    EXPECT_EQ(second.lines[1]["scene"], "map");
}

TEST(UiCommand, TheBackKeyOnTheStartScreenAsksTheHostToClose) {
    UiRun r = ui({"--now", kNow, "--script", "back"});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.lines[1]["host"].size(), 1u);
    EXPECT_EQ(r.lines[1]["host"][0]["code"], 5);  // AD_EXIT
    EXPECT_EQ(r.lines[1]["scene"], "start");
}

TEST(UiCommand, ClockStepsMoveStaminaWithoutFramesAndNeverBackwards) {
    UiRun r = ui({"--now", kNow, "--script",
                  "tap:puzzleBtn;until:scene=play;clock:+90;clock:-7200;clock:+7200"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Read after the level start took its 5 points: stamina is then 300 seconds below full, and
    // the 90 seconds added next fit under the maximum.
    int spent = r.lines[2]["stamina"]["seconds"].asInt();
    EXPECT_EQ(r.lines[3]["stamina"]["seconds"].asInt(), spent + 90);
    EXPECT_EQ(r.lines[4]["stamina"]["seconds"].asInt(), spent + 90);  // set back: nothing lost
    // The two 7200 steps cancel out, so the clock is back where it was after +90. The check asks
    // only that nothing is lost and leaves open whether the repeated two hours count.
    EXPECT_GE(r.lines[5]["stamina"]["seconds"].asInt(), spent + 90);
}

TEST(UiCommand, StepsThatCannotBeDoneSayWhatTheScreenHas) {
    // These steps are well formed, so they pass the script check and fail only when run. Each runs
    // alone from the start screen, where there is no map, no play screen and nothing that would
    // make an until condition come true.
    const std::pair<const char*, const char*> cases[] = {
        {"tap:level@1", "no level map"},
        {"shoot:90", "no play screen"},
        {"shot:swap", "no play screen"},
        {"until:scene=map", "did not hold within 30 s"},
        {"until:popup=stamina", "did not hold within 30 s"},
    };
    for (const auto& [step, message] : cases) {
        UiRun r = ui({"--now", kNow, "--script", step});
        SCOPED_TRACE(step);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("step 1 '" + std::string(step) + "'"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
}

TEST(UiCommand, ShotsArePlayedThroughTheFirstLevelsTutorial) {
    UiRun r =
        ui({"--now", kNow, "--script", "tap:puzzleBtn;shoot:90;shoot:75;shot:swap;shoot:105"});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 6u);
    EXPECT_EQ(r.lines.back()["scene"], "play");
}

TEST(UiCommand, FromTheMapALevelButtonStartsTheLevelAndTheBackKeyLeadsHome) {
    pwtest::TempDir data;
    // 1800 seconds are 30 points, enough for the 5 a level takes. The first-use flag stored here
    // makes the start button open the map, and the daily reward counts as claimed, so its popup
    // does not come up over the level buttons.
    returningPlayer(data, 1800);
    UiRun r = ui({"--data", data.path(), "--now", kNow, "--script",
                  "tap:puzzleBtn;back;tap:puzzleBtn;tap:level@1;until:scene=play"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.lines[1]["scene"], "map");
    EXPECT_EQ(r.lines[2]["scene"], "start");
    EXPECT_EQ(r.lines[4]["scene"], "play");
    EXPECT_EQ(r.lines[4]["stamina"]["points"].asInt(), r.lines[0]["stamina"]["points"].asInt() - 5);

    UiRun far =
        ui({"--data", data.path(), "--now", kNow, "--script", "tap:puzzleBtn;tap:level@9999"});
    EXPECT_EQ(far.code, 1);
    EXPECT_NE(far.err.find("no button for level 9999"), std::string::npos) << far.err;
}

TEST(UiCommand, ShortOfStaminaALevelButtonOpensTheStaminaPopupWithItsFreeBottle) {
    pwtest::TempDir data;
    returningPlayer(data, 120);  // two lives: a level needs five
    UiRun r = ui({"--data", data.path(), "--now", kNow, "--script",
                  "tap:puzzleBtn;tap:level@1;until:popup=stamina;wait:1;back;wait:1.5;"
                  "tap:tiliBottle_2;wait:1;back;wait:1;back"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.lines[2]["scene"], "map");
    EXPECT_EQ(popupTags(r.lines[2]), std::vector<int>{124});
    // The back key takes the hint's bottle, then the tutorial shows how to drink it.
    EXPECT_EQ(r.lines[6]["bottles"][2], 1);
    EXPECT_EQ(popupTags(r.lines[6]), (std::vector<int>{123, 124}));
    // Drunk: stamina up by the bottle, the map still beneath.
    EXPECT_EQ(r.lines[7]["bottles"][2], 0);
    EXPECT_GT(r.lines[7]["stamina"]["seconds"].asInt(), 120);
    // The back key closes the popup and only then leaves the map.
    EXPECT_EQ(popupTags(r.lines[8]), std::vector<int>{124});
    EXPECT_EQ(r.lines[10]["scene"], "map");
    EXPECT_TRUE(r.lines[10]["popups"].empty());
    EXPECT_EQ(r.lines[11]["scene"], "start");
}

TEST(UiCommand, TheVideoOptionDecidesWhetherTheFreeBottleComes) {
    struct Case {
        const char* video;
        int code;
        int bottles;  // bottle 0 after the video
    };
    // With `none` the run ends at the tap on buyBtn_0, so the last line is the wait before it.
    // With `fail` the script still finishes with code 0: a failed video grants no bottle but is
    // not a failed step.
    const Case cases[] = {{"ok", 0, 1}, {"fail", 0, 0}, {"none", 1, 0}};
    for (const Case& c : cases) {
        pwtest::TempDir data;
        returningPlayer(data, 600);
        UiRun r = ui({"--video", c.video, "--data", data.path(), "--now", kNow, "--script",
                      "tap:puzzleBtn;tap:addtili/addbtn;wait:0.5;tap:buyBtn_0;wait:0.5"});
        SCOPED_TRACE(c.video);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(r.lines.back()["bottles"][0], c.bottles);
        if (c.code == 0) {
            EXPECT_EQ(r.lines[4]["host"][0]["code"], 14);  // REWARD_VIDEO
        } else {
            EXPECT_NE(r.err.find("buyBtn_0"), std::string::npos);  // no video: no free row
        }
    }
}

namespace {

// Resources laid over the game's: two levels of one row of a single colour, which the first
// shot that reaches the row wins.
struct EasyLevels {
    // Two rows go with a TotalLevel of 2 in both language files, so the level list and the level
    // count agree. The folder is removed with the object, so the object must outlive each run that
    // names it in --res.
    EasyLevels() {
        std::string row = "{\"gameType\":0,\"star1\":100,\"star2\":200,\"star3\":300,"
                          "\"shootNumber\":5,\"targetNumber1\":10,\"targetType1\":51,"
                          "\"targetGrids\":[1,1,1,1,1,1,1,1,1,1],\"stateGrids\":[]}";
        dir.write("res/config", "{\"level\":[" + row + "," + row + "]}");
        for (const char* name : {"res/gameconfig_EN", "res/gameconfig_FR"}) {
            std::string game = pwtest::readFile(std::string(PIPWICK_SOURCE_DIR) + "/" + name);
            size_t at = game.find("\"TotalLevel\"");
            // The replaced span runs from the key's opening quote up to the next comma, which
            // stays, so the old value may have any length. In a file without the key `at` is npos
            // and replace throws.
            game.replace(at, game.find(',', at) - at, "\"TotalLevel\": 2");
            dir.write(name, game);
        }
    }
    pwtest::TempDir dir;
};
// One angle for each of the five shots that `shootNumber` allows; those after the winning shot are
// spare.
const char* const kLevelOneWin = "play:90,90,90,90,90";

// A comparison adds 0 or 1, so this counts matches. An exact count also shows a popup opened
// twice, which a plain search would miss.
int popupCount(const Json::Value& line, int tag) {
    int n = 0;
    for (const Json::Value& p : line["popups"])
        n += p["tag"].asInt() == tag;
    return n;
}

}  // namespace

TEST(UiCommand, LevelOneWonLeadsThroughItsFinishPopupToTheMapWithLevelTwoOpen) {
    pwtest::TempDir data;
    EasyLevels levels;
    const std::string script = std::string("tap:puzzleBtn;") + kLevelOneWin + ";wait:3;tap:nextBtn";
    UiRun r = ui({"--data", data.path(), "--res", levels.dir.path(), "--now", kNow, "--script",
                  script});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 5u);
    const Json::Value& played = r.lines[2];
    EXPECT_EQ(popupCount(played, 113), 1);
    EXPECT_TRUE(played["finish"]["won"].asBool());
    EXPECT_GE(played["finish"]["stars"].asInt(), 1);
    // The data folder was empty before this run, so the first result must also be the best.
    EXPECT_EQ(played["finish"]["best"], played["finish"]["score"]);
    EXPECT_EQ(played["maxLevel"].asInt(), 2);
    const Json::Value& map = r.lines[4];
    EXPECT_EQ(map["scene"], "map");
    EXPECT_TRUE(map["finish"].isNull());
    EXPECT_EQ(map["maxLevel"].asInt(), 2);
    EXPECT_EQ(map["currentLevel"].asInt(), 2);
    // Index 0 of `stars` is level 1. Comparing with the finish popup, not with a fixed number,
    // keeps the test free of the exact score.
    EXPECT_EQ(map["stars"][0], played["finish"]["stars"]);

    // The next run on the same data shows the same progress on the map.
    UiRun again = ui({"--data", data.path(), "--res", levels.dir.path(), "--now", kNow,
                      "--script", "tap:puzzleBtn"});
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.lines[1]["scene"], "map");
    EXPECT_EQ(again.lines[1]["maxLevel"].asInt(), 2);
    EXPECT_EQ(again.lines[1]["stars"][0], played["finish"]["stars"]);
}

TEST(UiCommand, ThePlayStepStopsWhenTheLevelEndsLeavingTheRestOfItsList) {
    EasyLevels levels;
    std::string script = std::string("tap:puzzleBtn;") + kLevelOneWin;
    UiRun r = ui({"--res", levels.dir.path(), "--now", kNow, "--script", script});
    ASSERT_EQ(r.code, 0) << r.err;
    // The win comes before the list of five angles is used up, and code 0 above shows that
    // leftover shots are no error.
    EXPECT_EQ(popupCount(r.lines[2], 113), 1);
    EXPECT_TRUE(r.lines[2]["finish"]["won"].asBool());

    // The 90 is fine but 200 is refused, and the message quotes the whole step, not just the bad
    // angle.
    UiRun bad = ui({"--now", kNow, "--script", "tap:puzzleBtn;play:90,200"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("play:90,200"), std::string::npos) << bad.err;
}

TEST(UiCommand, TheBackKeyInPlayPausesAndAConfirmedQuitLeadsToTheMap) {
    UiRun r = ui({"--now", kNow, "--script", "tap:puzzleBtn;play:90;back;tap:menuBtn;tap:exitBtn"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(popupCount(r.lines[3], 111), 1);
    // After a shot the quit asks first, on the same popup.
    EXPECT_EQ(r.lines[4]["scene"], "play");
    EXPECT_EQ(popupCount(r.lines[4], 111), 1);
    EXPECT_EQ(r.lines[5]["scene"], "map");
    // The stamina of the level start stays spent.
    EXPECT_EQ(r.lines[5]["stamina"]["points"].asInt(), r.lines[0]["stamina"]["points"].asInt() - 5);
}
