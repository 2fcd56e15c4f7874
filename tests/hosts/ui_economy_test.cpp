// pipwick ui through the economy: the daily reward over the level map day after day, a paid
// spin of the lucky wheel, the shop's gold packs and a purchase of refill bottles.

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "tests/hosts/ui_fixture.h"
#include "tests/support/TempDir.h"

namespace {

using namespace uitest;

constexpr int kDay = 86400;

// Gives the --now text for a moment after kNow: at(kDay) is 1767225600 + 86400 = "1767312000".
std::string at(int seconds) {
    return std::to_string(std::atoi(kNow) + seconds);
}

// Writes a save file holding `gold` (gems, props and bottles 0) for the shipped catalogues.
void saveGold(const pwtest::TempDir& data, int gold) {
    // Ten records of 8 bytes: gold and gems, five props, three bottles. Each holds decimal text
    // padded with zeros, and byte k is XORed with 0x6B + k. For 100 gold the first record starts
    // '1' ^ 0x6B = 0x5A, '0' ^ 0x6C = 0x5C. With the terminator a record has room for seven
    // digits.
    std::string bytes;
    const int values = 2 + 5 + 3;
    for (int i = 0; i < values; ++i) {
        char record[8] = {};
        std::snprintf(record, sizeof record, "%d", i == 0 ? gold : 0);
        for (int k = 0; k < 8; ++k)
            bytes += char(record[k] ^ ((0x6B + k) & 255));
    }
    data.write("ecruoseremag", bytes);
    // The store is dropped before the path is set, so the next getInstance starts afresh on this
    // folder. Both singletons are dropped again at the end, so the command starts without them.
    pw::UserDefault::destroyInstance();
    pw::FileUtils::getInstance()->setWritablePath(data.path());
    pw::UserDefault::getInstance()->setBoolForKey("ecruoseremag", true);
    pw::UserDefault::destroyInstance();
    pw::FileUtils::destroyInstance();
}

// The shipped wheel's slots: kind, amount, id.
std::vector<std::vector<int>> wheelSlots() {
    std::string text = pwtest::readFile(std::string(PIPWICK_SOURCE_DIR) + "/res/gameconfig_EN");
    Json::CharReaderBuilder b;
    b["allowComments"] = true;
    Json::Value doc;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(b.newCharReader());
    // A failed parse is reported but does not stop the function. The list is then empty, and the
    // caller's at() throws instead of reading past the end.
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &doc, &errors));
    std::vector<std::vector<int>> slots;
    for (const Json::Value& s : doc["luckyWheel"])
        slots.push_back({s["item"][0].asInt(), s["item"][1].asInt(), s["item"][2].asInt()});
    return slots;
}

const char* const kClaim = "until:popup=daily;wait:1;tap:rewardBtn;wait:0.5;tap:touchlayer;wait:3";

TEST(UiEconomy, TheDailyRewardFollowsConsecutiveUtcDays) {
    pwtest::TempDir data;
    returningPlayer(data, 1800, false);
    UiRun first = ui(
        {"--data", data.path(), "--now", kNow, "--script", std::string("tap:puzzleBtn;") + kClaim});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.lines[0]["daily"]["due"], true);
    const Json::Value& open = first.lines[2];
    EXPECT_EQ(popupTags(open), std::vector<int>{120});
    EXPECT_EQ(open["scene"], "map");
    EXPECT_EQ(open["daily"]["nextIndex"], 0);
    const Json::Value& claimed = first.lines[4];
    EXPECT_EQ(claimed["gold"].asInt(), open["gold"].asInt() + 20);  // day 1: 20 gold
    EXPECT_EQ(claimed["daily"]["nextIndex"], 1);
    EXPECT_EQ(claimed["daily"]["due"], false);
    EXPECT_TRUE(first.lines.back()["popups"].empty());

    // The next UTC day offers day 2: one aiming sight.
    UiRun second = ui({"--data", data.path(), "--now", at(kDay), "--script",
                       std::string("tap:puzzleBtn;") + kClaim});
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(second.lines[2]["daily"]["nextIndex"], 1);
    EXPECT_EQ(second.lines[4]["props"][0].asInt(), second.lines[2]["props"][0].asInt() + 1);
    EXPECT_EQ(second.lines[4]["daily"]["nextIndex"], 2);

    // A whole UTC day without a claim: day 1 again.
    UiRun third = ui({"--data", data.path(), "--now", at(3 * kDay), "--script",
                      "tap:puzzleBtn;until:popup=daily"});
    ASSERT_EQ(third.code, 0) << third.err;
    EXPECT_EQ(third.lines[0]["daily"]["nextIndex"], 0);
    EXPECT_EQ(third.lines[2]["store"]["lastRewardIndex"], 0);
}

TEST(UiEconomy, APaidSpinTakesTenGoldAndGrantsTheSlotDrawn) {
    pwtest::TempDir data;
    returningPlayer(data, 1800);
    UiRun r = ui({"--data", data.path(), "--now", kNow, "--video", "none", "--script",
                  "tap:puzzleBtn;tap:maptop/luckyBtn;until:popup=wheel;wait:0.5;tap:luckyBtn;"
                  "wait:4"});
    ASSERT_EQ(r.code, 0) << r.err;
    const Json::Value& before = r.lines[4];
    const Json::Value& spun = r.lines[5];
    const Json::Value& after = r.lines[6];
    EXPECT_EQ(spun["gold"].asInt(), before["gold"].asInt() - 10);
    EXPECT_EQ(spun["wheel"]["priceIndex"], 2);
    const int slot = spun["wheel"]["slot"].asInt();
    ASSERT_GE(slot, 0);
    const std::vector<int> prize = wheelSlots().at(size_t(slot));
    const char* field = prize[0] == 0 ? "gold" : prize[0] == 1 ? "props" : "bottles";
    auto held = [&](const Json::Value& line) {
        return prize[0] == 0 ? line["gold"].asInt() : line[field][prize[2]].asInt();
    };
    // The spin line is the baseline because the price is already off it. With 100 gold and a prize
    // of 20 gold, the lines read 100, 90 and 110.
    EXPECT_EQ(held(after), held(spun) + prize[1]) << "slot " << slot;
}

TEST(UiEconomy, TheShopsGoldRowsGrantTheirGold) {
    pwtest::TempDir data;
    returningPlayer(data, 1800);
    UiRun r = ui({"--data", data.path(), "--now", kNow, "--script",
                  "tap:puzzleBtn;tap:addgold/addbtn;until:popup=shop;wait:1;tap:item_1/buyBtn;"
                  "tap:item_2/buyBtn;tap:item_0/buyBtn;wait:0.5"});
    ASSERT_EQ(r.code, 0) << r.err;
    const int start = r.lines[4]["gold"].asInt();
    EXPECT_EQ(r.lines[5]["gold"].asInt(), start + 200);
    EXPECT_EQ(r.lines[6]["gold"].asInt(), start + 200 + 550);
    EXPECT_EQ(r.lines[8]["gold"].asInt(), start + 200 + 550 + 20);  // the free video pack
}

TEST(UiEconomy, ThreeBottlesAtTwentyWithAHundredGoldLeaveForty) {
    pwtest::TempDir data;
    saveGold(data, 100);
    returningPlayer(data, 1500);  // below full: the map offers the stamina popup
    UiRun r = ui({"--data", data.path(), "--now", kNow, "--script",
                  "tap:puzzleBtn;tap:addtili/addbtn;until:popup=stamina;wait:1;tap:buyBtn_1;"
                  "until:popup=buyProp;wait:1;tap:addBtn;tap:addBtn;tap:buyBtn;tap:buyBtn"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.lines[0]["gold"], 100);
    const Json::Value& bought = r.lines[10];
    EXPECT_EQ(bought["gold"], 40);
    EXPECT_EQ(bought["bottles"][1], 3);
    // Again with 40 gold: too little for 60, so the shop's gold tab opens and nothing is spent.
    const Json::Value& short_ = r.lines[11];
    EXPECT_EQ(short_["gold"], 40);
    EXPECT_EQ(popupTags(short_).front(), 117);
}

}  // namespace
