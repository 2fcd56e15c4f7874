#pragma once
// Running "pipwick ui" inside a test: its two output streams captured and its lines parsed, and
// data folders of a returning player.

#include <gtest/gtest.h>
#include <json/json.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "hosts/headless/Commands.h"
#include "tests/hosts/RunPipwick.h"
#include "tests/support/TempDir.h"

namespace uitest {

using Args = std::vector<std::string>;

struct UiRun {
    int code = 0;
    std::string out, err;
    std::vector<Json::Value> lines;  // stdout, one object per line
};

// Runs "pipwick ui ARGS", capturing both output streams.
inline UiRun ui(const Args& args) {
    Args full{"ui"};
    full.insert(full.end(), args.begin(), args.end());
    pwtest::PipwickRun run = pwtest::runPipwickCaptured(full);
    UiRun r;
    r.code = run.code;
    r.out = run.out;
    r.err = run.err;
    std::istringstream in(r.out);
    std::string line;
    Json::CharReaderBuilder b;
    while (std::getline(in, line)) {
        Json::Value v;
        std::string errors;
        std::unique_ptr<Json::CharReader> reader(b.newCharReader());
        EXPECT_TRUE(reader->parse(line.data(), line.data() + line.size(), &v, &errors)) << line;
        r.lines.push_back(v);
    }
    return r;
}

inline const char* const kNow = "1767225600";  // 2026-01-01 00:00 UTC

// A data folder of a player who has started before, with `seconds` of stamina left at kNow
// and the daily reward claimed earlier that day (unless `dailyClaimed` is false).
inline void returningPlayer(const pwtest::TempDir& data, int seconds, bool dailyClaimed = true) {
    pw::UserDefault::destroyInstance();
    pw::FileUtils::getInstance()->setWritablePath(data.path());
    pw::UserDefault* store = pw::UserDefault::getInstance();
    store->setBoolForKey("FirstUseAPP", true);
    store->setIntegerForKey("currentTiliNum", seconds);
    store->setIntegerForKey("lastUseTiliTime", std::atoi(kNow));
    if (dailyClaimed) store->setIntegerForKey("lastRewardTime", std::atoi(kNow));
    pw::UserDefault::destroyInstance();
    pw::FileUtils::destroyInstance();
}

inline std::vector<int> popupTags(const Json::Value& line) {
    std::vector<int> tags;
    for (const Json::Value& p : line["popups"])
        tags.push_back(p["tag"].asInt());
    return tags;
}

}  // namespace uitest
