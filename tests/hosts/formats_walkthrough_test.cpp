// The "writing a level" walk-through of docs/formats.md, done as it is written: its level
// passes the check, lays out as its picture shows, and its listed shots win it.

#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/JsonRead.h"
#include "tests/hosts/RunPipwick.h"
#include "tests/support/TempDir.h"

namespace {

// The section of the document, from its heading to the next one.
std::string section(const std::string& doc, const std::string& heading) {
    size_t start = doc.find(heading);
    if (start == std::string::npos) return "";
    size_t end = doc.find("\n### ", start + heading.size());
    return doc.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The fenced blocks of `text`, each without its fences and the list's indentation.
std::vector<std::string> fencedBlocks(const std::string& text) {
    std::vector<std::string> blocks;
    std::istringstream in(text);
    std::string line, block;
    bool inside = false;
    while (std::getline(in, line)) {
        std::string trimmed = line.substr(std::min(line.find_first_not_of(' '), line.size()));
        if (trimmed.rfind("```", 0) == 0) {
            if (inside) blocks.push_back(block);
            inside = !inside;
            block.clear();
            continue;
        }
        if (inside) block += (line.size() >= 3 ? line.substr(3) : std::string()) + "\n";
    }
    return blocks;
}

// The text after `marker` in `text` up to the first character not in `allowed`.
std::string after(const std::string& text, const std::string& marker, const std::string& allowed) {
    size_t at = text.find(marker);
    if (at == std::string::npos) return "";
    at += marker.size();
    return text.substr(at, text.find_first_not_of(allowed, at) - at);
}

Json::Value readJson(const std::string& path) {
    Json::Value doc;
    EXPECT_TRUE(jsonread::parse(pwtest::readFile(path), doc)) << path;
    return doc;
}

void writeJson(const pwtest::TempDir& dir, const std::string& name, const Json::Value& doc) {
    dir.write(name, Json::writeString(Json::StreamWriterBuilder(), doc));
}

TEST(FormatsWalkthrough, TheDocumentedLevelPassesLaysOutAndWins) {
    std::string doc = pwtest::readFile(std::string(PIPWICK_SOURCE_DIR) + "/docs/formats.md");
    std::string walk = section(doc, "### Writing a level");
    ASSERT_FALSE(walk.empty()) << "docs/formats.md has no walk-through";
    std::vector<std::string> blocks = fencedBlocks(walk);
    ASSERT_EQ(blocks.size(), 2u) << walk;
    Json::Value level;
    ASSERT_TRUE(jsonread::parse(blocks[0], level)) << blocks[0];
    const std::string shots = after(walk, "--shots ", "0123456789abcdefghijklmnopqrstuvwxyz:.,");
    const std::string levels = after(walk, "`ok: ", "0123456789");
    ASSERT_FALSE(shots.empty() || levels.empty()) << walk;

    // Steps 1 to 3: a copy of res/, the level appended, TotalLevel raised in both languages.
    pwtest::TempDir mylevels;
    std::filesystem::copy(std::string(PIPWICK_SOURCE_DIR) + "/res", mylevels.file("res"),
                          std::filesystem::copy_options::recursive);
    Json::Value config = readJson(mylevels.file("res/config"));
    config["level"].append(level);
    writeJson(mylevels, "res/config", config);
    const std::string number = std::to_string(config["level"].size());
    for (const char* name : {"res/gameconfig_EN", "res/gameconfig_FR"}) {
        Json::Value game = readJson(mylevels.file(name));
        game["TotalLevel"] = game["TotalLevel"].asInt() + 1;
        writeJson(mylevels, name, game);
    }

    pwtest::PipwickRun check = pwtest::runPipwickCaptured({"check", "--res", mylevels.path()});
    EXPECT_EQ(check.code, 0);
    EXPECT_EQ(check.out, "ok: " + levels + " levels\n");

    pwtest::PipwickRun board = pwtest::runPipwickCaptured(
        {"board", "--level", number, "--res", mylevels.path(), "--grid"});
    ASSERT_EQ(board.code, 0) << board.err;
    Json::Value laidOut;
    ASSERT_TRUE(jsonread::parse(board.out, laidOut));
    std::string picture;
    for (const Json::Value& row : laidOut["grid"])
        picture += row.asString() + "\n";
    EXPECT_EQ(picture, blocks[1]);

    pwtest::PipwickRun sim = pwtest::runPipwickCaptured(
        {"sim", "--level", number, "--res", mylevels.path(), "--shots", shots});
    ASSERT_EQ(sim.code, 0) << sim.err;
    Json::Value result;
    ASSERT_TRUE(jsonread::parse(sim.out, result));
    EXPECT_EQ(result["result"].asString(), "won") << sim.out;
    EXPECT_EQ(result["stars"].asInt(), 3) << sim.out;
}

}  // namespace
