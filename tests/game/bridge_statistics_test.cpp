// Statistics events: the layout of every event, byte for byte, and messages that are long,
// odd or unknown.

#include <json/json.h>

#include "tests/game/bridge_fixture.h"

namespace {

// One row of the layout table: the four arguments of onStatisticsEvent and the exact text the host
// must receive for them.
struct Event {
    const char* name;
    const char* value;
    int val1, val2;
    const char* json;
};

// Layouts are either flat or hold a "values" array with a single object. Numbers are written as
// JSON strings, so 1 and -20 become "1" and "-20". Some rows pass numbers that their layout leaves
// out: the 5 and 6 of TRACK_FAILD_LEVEL and the 9 of TRACK_BUY_TILI must not appear in the text.
const Event kEvents[] = {
    {"TRACK_START_LEVEL", "Level_3", 0, 0, R"({"name":"TRACK_START_LEVEL","values":"Level_3"})"},
    {"TRACK_CLEAR_LEVEL", "Level_12", 0, 0, R"({"name":"TRACK_CLEAR_LEVEL","values":"Level_12"})"},
    {"TRACK_FAILD_LEVEL", "Level_1", 5, 6, R"({"name":"TRACK_FAILD_LEVEL","values":"Level_1"})"},
    {"TRACK_USE_PROP", "propicon_2", 1, 150,
     R"({"name":"TRACK_USE_PROP","propname":"propicon_2","val1":"1","val2":"150"})"},
    {"TRACK_USE_PROP", "revivegame", 1, -20,
     R"({"name":"TRACK_USE_PROP","propname":"revivegame","val1":"1","val2":"-20"})"},
    {"TRACK_VEDIO_REVIVE", "Level_9", 0, 0,
     R"({"name":"TRACK_VEDIO_REVIVE","values":[{"key":"LevelNum","val":"Level_9"}]})"},
    {"TRACK_REWARD_ADS", "Level_4", 0, 0,
     R"({"name":"TRACK_REWARD_ADS","values":[{"key":"LevelNum","val":"Level_4"}]})"},
    {"TRACK_VEDIO_TILI", "", 0, 0,
     R"({"name":"TRACK_VEDIO_TILI","values":[{"key":"LevelNum","val":""}]})"},
    {"TRACK_VEDIO_GOLD", "LuckyWheel", 0, 0,
     R"({"name":"TRACK_VEDIO_GOLD","values":[{"key":"Name","val":"LuckyWheel"}]})"},
    {"TRACK_BUY_SPIN", "Spin_3", 0, 0,
     R"({"name":"TRACK_BUY_SPIN","values":[{"key":"Name","val":"Spin_3"}]})"},
    {"TRACK_USEOUT_TILI", "UseOutTili", 0, 0,
     R"({"name":"TRACK_USEOUT_TILI","values":[{"key":"Name","val":"UseOutTili"}]})"},
    {"TRACK_DAILY_LEVEL", "DailyLevelCount_8", 0, 0,
     R"({"name":"TRACK_DAILY_LEVEL","values":[{"key":"Count","val":"DailyLevelCount_8"}]})"},
    {"TRACK_DAILY_TILI", "DailyTiliCount_2", 0, 0,
     R"({"name":"TRACK_DAILY_TILI","values":[{"key":"Count","val":"DailyTiliCount_2"}]})"},
    {"TRACK_BUY_PROP", "propicon_5", 3, 0,
     R"({"name":"TRACK_BUY_PROP","values":[{"key":"LevelNum","val":"propicon_5","val1":"3"}]})"},
    {"TRACK_BUY_TILI", "bottle 1", 2, 9,
     R"({"name":"TRACK_BUY_TILI","values":[{"key":"LevelNum","val":"bottle 1","val1":"2"}]})"},
};

TEST_F(BridgeTest, EveryEventHasItsLayoutByteForByte) {
    for (const Event& e : kEvents) {
        // The recording host accumulates messages, and the comparison below covers its whole list,
        // so an event sent twice fails as well as a wrong byte.
        host.clear();
        EXPECT_EQ(ads().onStatisticsEvent(e.name, e.value, e.val1, e.val2), 0) << e.name;
        EXPECT_EQ(host.messages(),
                  (std::vector<qzGameHostMessage>{{"onStatisticsEvent", 0, e.json}}));
    }
}

// A syntax error is recorded without ending the test; the root is returned anyway and the caller's
// comparison still runs.
Json::Value parse(const std::string& text) {
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &root, &errors))
        << errors << " in " << text;
    return root;
}

TEST_F(BridgeTest, LongValueIsSentWholeNeverCutInsideTheFixedText) {
    const std::string value(300, 'x');
    // The largest int has ten digits, so the text and the number are both long; the closing
    // brackets must still arrive.
    ads().onStatisticsEvent("TRACK_USE_PROP", value.c_str(), 1, 2147483647);
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, R"({"name":"TRACK_USE_PROP","propname":")" + value +
                                           R"(","val1":"1","val2":"2147483647"})");
}

TEST_F(BridgeTest, ValueThatWouldBreakTheJsonIsEscaped) {
    // A quote, a backslash, a newline and a control byte. The space after \x01 is needed: a hex
    // escape takes in every hex digit that follows, and the d of "done" is one.
    const std::string value = "say \"hi\"\\\n\x01 done";
    ads().onStatisticsEvent("TRACK_VEDIO_GOLD", value.c_str(), 0, 0);
    ASSERT_EQ(host.messages().size(), 1u);
    Json::Value root = parse(host.messages()[0].text);
    EXPECT_EQ(root["values"][0]["val"].asString(), value);
}

TEST_F(BridgeTest, NullValueIsSentAsEmptyText) {
    ads().onStatisticsEvent("TRACK_START_LEVEL", nullptr, 0, 0);
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, R"({"name":"TRACK_START_LEVEL","values":""})");
}

TEST_F(BridgeTest, UnknownEventIsDroppedWithALogLine) {
    // An unlisted name, an empty one, and a listed one in lower case, since names match by exact
    // case.
    for (const char* name : {"TRACK_SOMETHING", "", "track_start_level"}) {
        bridgeLog.clear();
        EXPECT_EQ(ads().onStatisticsEvent(name, "v", 0, 0), -1) << name;
        EXPECT_EQ(bridgeLog.size(), 2u) << name;  // the arguments, then the drop
    }
    // For a null name only the result is checked, not the number of log lines.
    EXPECT_EQ(ads().onStatisticsEvent(nullptr, "v", 0, 0), -1);
    // The host was not cleared in between, so this covers all four names at once.
    EXPECT_TRUE(host.messages().empty());
}

}  // namespace
