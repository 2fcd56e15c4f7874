#pragma once
// A fresh bridge for each test: the headless harness (temporary writable directory, recording
// host), a configuration whose saved flag says whether ads are removed, a new ad control, and
// the platform log's bridge lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/bridge/qzGameJava.h"
#include "game/bridge/qzGameRecordingHost.h"
#include "game/data/GameConfig.h"
#include "tests/support/Harness.h"

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        delete qzGameAdControl::getInst();  // a fresh instance, slots at -1
        GameConfig::setInst(&config);
        pw::setLogSink([this](pw::LogPriority p, const std::string& tag, const std::string& text) {
            if (p == pw::LogPriority::Debug && tag == "qzGameJava") bridgeLog.push_back(text);
        });
    }
    void TearDown() override { GameConfig::setInst(nullptr); }

    void setAdsRemoved(bool removed) { config.setRemoveAdsFlag(removed); }
    static qzGameAdControl& ads() { return *qzGameAdControl::getInst(); }
    void stepFrame() { harness.step(); }

    pwtest::Harness harness;
    qzGameRecordingHost& host = harness.host();
    GameConfig config;
    std::vector<std::string> bridgeLog;  // the debug lines under the tag "qzGameJava"
};
