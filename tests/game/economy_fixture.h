#pragma once
// The whole game booted on the shipped resources and the generated art, at a chosen time, for
// the economy popups: helpers to reach the start screen or the level map, find the popups by
// their tags, tap a widget and read the gold.

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/kvMainControl.h"
#include "game/bridge/qzGameAdControl.h"
#include "game/data/GameConfig.h"
#include "game/data/Resource.h"
#include "game/economy/EconomyPopup.h"
#include "tests/support/Harness.h"

namespace econtest {

constexpr int64_t kDay = 86400;
constexpr int64_t kStart = 1767268800;  // 2026-01-01 12:00 UTC

inline pwtest::Harness::Options gameOptions(int64_t clock) {
    pwtest::Harness::Options o;
    o.clock = clock;
    o.resourceRoot = PIPWICK_SOURCE_DIR;
    return o;
}

inline pw::Node* running(int tag) {
    pw::Scene* scene = pw::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByTag(tag) : nullptr;
}

template <typename T>
T* popup(int tag) {
    return dynamic_cast<T*>(running(tag));
}

inline GameConfig& config() {
    return *GameConfig::getInst();
}

inline int gold() {
    return Resource::getInstance()->getGold();
}

inline void setGold(int value) {
    Resource::getInstance()->addGold(value - gold());
}

/// Boots the game (the save file and store live in the harness's folder) and waits for the
/// start screen.
inline void boot(pwtest::Harness& h) {
    pw::FileUtils::getInstance()->setSearchPaths(
        {PIPWICK_SOURCE_DIR, std::string(PIPWICK_BINARY_DIR) + "/res-art"});
    h.bootGame();
    ASSERT_TRUE(h.stepUntil([] { return running(112) != nullptr; }, 6000));
}

/// Taps the centre of `name` below `root` (the first such node); false when there is none.
inline bool tapIn(pwtest::Harness& h, pw::Node* root, const std::string& name) {
    pw::Node* node = economy::find(root, name);
    if (!node) return false;
    pw::Size size = node->getContentSize();
    h.tap(node->convertToWorldSpace(pw::Vec2(size.width / 2, size.height / 2)));
    return true;
}

/// A rewarded video watched to the end, as the host reports it.
inline void videoWatched() {
    qzGameAdControl::getInst()->setRewardAdStatus(1, 1);
}

}  // namespace econtest
