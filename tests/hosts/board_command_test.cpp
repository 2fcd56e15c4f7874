// pipwick board: the layout of a level as JSON, for crafted levels and the shipped ones.

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/data/JsonRead.h"
#include "hosts/headless/Commands.h"
#include "tests/support/TempDir.h"

namespace {

// Runs the board command inside the test process and checks the JSON it prints against grids whose
// answers were worked out by hand. The helper captures standard output and parses it only on
// success, so a refused request leaves the document null and the raw text is what gets checked.
// The fixture writes its own levels into a private copy of the resources, and its tests must add
// that folder to their arguments to see them. The last test leaves the folder out and reads the
// default resources.
struct Outcome {
    int code;
    std::string out;
    Json::Value doc;
};

// The parse is checked with EXPECT because gtest's ASSERT macros work only in functions returning
// void. A bad document is therefore recorded as a failure while the test goes on with whatever was
// parsed.
Outcome board(const std::vector<std::string>& args) {
    std::vector<std::string> line{"board"};
    line.insert(line.end(), args.begin(), args.end());
    testing::internal::CaptureStdout();
    int code = pipwick::runPipwick(line);
    std::fflush(stdout);
    Outcome r{code, testing::internal::GetCapturedStdout(), Json::Value()};
    if (code == 0) {
        EXPECT_TRUE(jsonread::parse(r.out, r.doc)) << r.out;
    }
    return r;
}

std::vector<int> ints(const Json::Value& v) {
    std::vector<int> out;
    for (const Json::Value& e : v)
        out.push_back(e.asInt());
    return out;
}

// The shipped resources with two levels of our own in front of the shipped ones.
class CraftedLevels : public ::testing::Test {
protected:
    // Runs before every test of the fixture, so each gets a fresh copy of the tree. A failed
    // ASSERT in here keeps gtest from running the test body.
    void SetUp() override {
        std::filesystem::copy(std::string(PIPWICK_SOURCE_DIR) + "/res", root.file("res"),
                              std::filesystem::copy_options::recursive);
        Json::Value doc;
        ASSERT_TRUE(jsonread::parse(pwtest::readFile(root.file("res/config")), doc));
        // A shipped level serves as the template, so the fields not overwritten below keep shipped
        // values.
        Json::Value standard = doc["level"][0];
        standard["gameType"] = 0;
        // Keys count cells along rows of ten: 30 is at key 7, and the lone 9 in the third row is
        // at key 23.
        standard["targetGrids"] = grid({1, 2, 3, 4, 5, 17, 21, 30, 8, 0,  //
                                        0, 1, 1, 1, 1, 1,  1,  1,  1, 0,  //
                                        0, 0, 0, 9, 0, 0,  0,  0,  0, 0});
        standard["stateGrids"] = Json::Value(Json::arrayValue);
        // The first number is the overlay type and the rest are keys: type 501 goes on keys 12 and
        // 1.
        standard["stateGrids"].append(grid({501, 12, 1}));
        standard["stateGrids"].append(grid({502, 2, 19}));
        // Copied after the overlays were set, so the wheel level carries the same overlay keys
        // over a different grid.
        Json::Value wheel = standard;
        wheel["gameType"] = 1;
        wheel["targetGrids"] = grid({0, 1, 1,  1, 0, 0, 0, 0, 0, 0,  //
                                     1, 1, 27, 1, 1, 0, 0, 0, 0, 0,  //
                                     0, 1, 1,  1, 0, 0, 0, 0, 0, 0});
        // More cells than any board holds.
        Json::Value huge = standard;
        // At ten cells to a row this makes 7000 rows. It becomes level 3, which must be refused.
        huge["targetGrids"] = grid(std::vector<int>(70000, 1));
        Json::Value levels(Json::arrayValue);
        levels.append(standard);
        levels.append(wheel);
        levels.append(huge);
        for (const Json::Value& l : doc["level"])
            levels.append(l);
        // Three levels were put in front, so the last three shipped ones drop off and the rest
        // move up by three: shipped level 1 is level 4 here.
        levels.resize(doc["level"].size());  // the configuration's level count stays
        doc["level"] = levels;
        root.write("res/config", Json::writeString(Json::StreamWriterBuilder(), doc));
    }
    static Json::Value grid(const std::vector<int>& cells) {
        Json::Value v(Json::arrayValue);
        for (int c : cells)
            v.append(c);
        return v;
    }
    // The resource folder goes last, so even an empty argument list reaches the command with a
    // valid --res and is judged on what else it lacks.
    std::vector<std::string> at(const std::vector<std::string>& args) const {
        std::vector<std::string> out = args;
        out.push_back("--res");
        out.push_back(root.path());
        return out;
    }
    pwtest::TempDir root;
};

TEST_F(CraftedLevels, PrintsTheLayoutOfAStandardLevel) {
    Outcome r = board(at({"--level", "1", "--seed", "9"}));
    ASSERT_EQ(r.code, 0) << r.out;
    // Three rows are given and four come back; the extra one is the empty row checked at keys 30
    // to 39.
    EXPECT_EQ(r.doc["mapRows"].asInt(), 4);
    EXPECT_EQ(r.doc["mapCols"].asInt(), 10);
    EXPECT_EQ(r.doc["lineCounter"].asInt(), 4);
    // Nine filled cells in the first row, eight in the second and one in the third make 18.
    EXPECT_EQ(r.doc["initialBubbleCount"].asInt(), 18);
    EXPECT_EQ(ints(r.doc["anchorKeys"]), std::vector<int>{7});
    std::vector<int> cells = ints(r.doc["cells"]);
    ASSERT_EQ(cells.size(), 40u);
    // Five classes, five different colours; painters take their class's colour.
    std::set<int> colours(cells.begin(), cells.begin() + 5);
    EXPECT_EQ(colours.size(), 5u);
    for (int c : colours)
        EXPECT_TRUE(c >= 1 && c <= 6) << c;
    // The grid has 17 and 21 here, which are 1 + 16 and 5 + 16. The offset of 16 survives while
    // the class number is replaced by the colour drawn for it.
    EXPECT_EQ(cells[5], cells[0] + 16);
    EXPECT_EQ(cells[6], cells[4] + 16);
    EXPECT_EQ(std::vector<int>(cells.begin() + 7, cells.begin() + 10),
              (std::vector<int>{30, 8, 0}));
    // These cells are all class 1 in the grid, so they share the colour given to key 0.
    for (int k = 11; k < 19; ++k)
        EXPECT_EQ(cells[k], cells[0]) << k;
    EXPECT_EQ(cells[23], 9);
    for (int k = 30; k < 40; ++k)
        EXPECT_EQ(cells[k], 0) << k;

    // Overlays in key order, each with the type lying on it.
    std::vector<std::pair<int, int>> overlays;
    for (const Json::Value& o : r.doc["overlays"]) {
        overlays.emplace_back(o["key"].asInt(), o["type"].asInt());
    }
    // Key 19 is empty and carries no overlay.
    EXPECT_EQ(overlays, (std::vector<std::pair<int, int>>{{1, 501}, {2, 502}, {12, 501}}));

    // The seed decides the colours, and only the colours.
    Outcome again = board(at({"--level", "1", "--seed", "9"}));
    EXPECT_EQ(again.out, r.out);
    bool differs = false;
    // One seed might happen to give the same colours as seed 9, so up to five are tried and the
    // loop stops at the first difference.
    for (unsigned seed = 1; seed < 6 && !differs; ++seed) {
        Outcome other = board(at({"--level", "1", "--seed", std::to_string(seed)}));
        ASSERT_EQ(other.code, 0);
        differs = ints(other.doc["cells"]) != cells;
        EXPECT_EQ(ints(other.doc["anchorKeys"]), std::vector<int>{7});
    }
    EXPECT_TRUE(differs);
}

TEST_F(CraftedLevels, PrintsTheLayoutOfAWheelLevel) {
    Outcome r = board(at({"--level", "2", "--seed", "4"}));
    ASSERT_EQ(r.code, 0) << r.out;
    // The three given rows come out as eight: four empty ones above, then the three, then one
    // empty row below.
    EXPECT_EQ(r.doc["mapRows"].asInt(), 8);
    EXPECT_EQ(r.doc["lineCounter"].asInt(), 8);
    EXPECT_EQ(r.doc["initialBubbleCount"].asInt(), 11);
    // The 27 was given at key 12, and four rows of ten above it move it to 52.
    EXPECT_EQ(ints(r.doc["anchorKeys"]), std::vector<int>{52});
    std::vector<int> cells = ints(r.doc["cells"]);
    ASSERT_EQ(cells.size(), 80u);
    for (int k = 0; k < 40; ++k)
        EXPECT_EQ(cells[k], 0) << k;
    EXPECT_EQ(cells[52], 27);
    // Overlay keys move down with the field; a key on an empty cell carries nothing.
    std::vector<int> keys;
    // Given keys 1, 2 and 12 become 41, 42 and 52. Key 19 becomes 59, an empty cell, and is left
    // out.
    for (const Json::Value& o : r.doc["overlays"])
        keys.push_back(o["key"].asInt());
    EXPECT_EQ(keys, (std::vector<int>{41, 42, 52}));
}

// Exit code 2 is for a command line that is wrong in itself; 1 is for a well-formed request whose
// level cannot be laid out.
TEST_F(CraftedLevels, BadRequestsAreRefused) {
    struct Case {
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {{}, 2},
        {{"--level", "0"}, 2},
        {{"--level", "x"}, 2},
        {{"--level", "1", "--seed", "-1"}, 2},
        {{"--level", "1", "--colour", "3"}, 2},
        {{"--level", "1", "extra"}, 2},
        {{"--level", "100000"}, 1},
        {{"--level", "3"}, 1},
    };
    for (const Case& c : cases) {
        Outcome r = board(at(c.args));
        EXPECT_EQ(r.code, c.code) << testing::PrintToString(c.args);
        // Standard output must stay empty on refusal, so a caller reading JSON from it never gets
        // half a document.
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

TEST(BoardCommand, LaysOutShippedLevels) {
    // A plain level, a wheel level and a level with two kinds of overlay.
    for (const char* level : {"1", "7", "29"}) {
        Outcome r = board({"--level", level, "--seed", "3"});
        ASSERT_EQ(r.code, 0) << level;
        // The cell list covers the whole map, empty cells included, so its length is rows times
        // columns.
        EXPECT_EQ(r.doc["cells"].size(), r.doc["mapRows"].asUInt() * r.doc["mapCols"].asUInt());
        EXPECT_GT(r.doc["initialBubbleCount"].asInt(), 0) << level;
    }
}

}  // namespace
