#pragma once
// A fresh bridge for each test: a recording host, a new ad control, the platform log read
// back, and the frame step that runs calls queued for the game's thread.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "game/bridge/qzGameJava.h"
#include "game/bridge/qzGameRecordingHost.h"

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        delete qzGameAdControl::getInst();  // a fresh instance, slots at -1
        adsRemoved() = false;
        qzGameAdControl::setAdsRemovedQuery([] { return adsRemoved(); });
        qzGameHost::setInstance(&host);
        oldSink = pw::setLogSink(
            [this](pw::LogPriority p, const std::string& tag, const std::string& text) {
                if (p == pw::LogPriority::Debug && tag == "qzGameJava") bridgeLog.push_back(text);
            });
    }
    void TearDown() override {
        pw::setLogSink(oldSink);
        qzGameHost::setInstance(nullptr);
        qzGameAdControl::setAdsRemovedQuery(nullptr);
    }

    static bool& adsRemoved() {
        static bool removed = false;
        return removed;
    }
    static qzGameAdControl& ads() { return *qzGameAdControl::getInst(); }
    static void stepFrame() { pw::Director::getInstance()->mainLoop(1.0f / 60); }

    qzGameRecordingHost host;
    std::vector<std::string> bridgeLog;  // the debug lines under the tag "qzGameJava"
    pw::LogSink oldSink;
};
