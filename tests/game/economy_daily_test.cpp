// The daily reward popup in the running game: it opens over the level map when a reward is
// due, the claim grants the day's reward once and moves the cycle on, the back key cannot close
// it, and the popup leaves by itself after the claim.

#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Layer.h"
#include "game/economy/DailyRewardUI.h"
#include "game/economy/kvLevelMapView.h"
#include "tests/game/economy_fixture.h"

namespace {

using namespace econtest;

DailyRewardUI* daily() {
    return popup<DailyRewardUI>(120);
}

// Opens the level map at `now` and returns the daily reward popup it opens, or null.
DailyRewardUI* openMapAt(pwtest::Harness& h, int64_t now) {
    pw::Clock::setFixed(now);
    kvMainControl::getInst()->toChooseScene(false, false);
    h.stepSeconds(1);
    return daily();
}

// Claims with the button, closes the reward panel and waits for the popup to go.
void claimAndClose(pwtest::Harness& h) {
    ASSERT_TRUE(tapIn(h, daily(), "rewardBtn"));
    h.stepSeconds(0.5f);
    ASSERT_TRUE(tapIn(h, daily(), "touchlayer"));
    ASSERT_TRUE(h.stepUntil([] { return daily() == nullptr; }, 60 * 5));
}

TEST(DailyReward, TheCycleFollowsConsecutiveUtcDaysAndRestartsAfterAMissedDay) {
    pwtest::Harness h(gameOptions(kStart));
    boot(h);
    DailyRewardUI* first = openMapAt(h, kStart);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getDayIndex(), 0);
    EXPECT_TRUE(h.pressBack());  // taken, and the popup stays
    h.step();
    ASSERT_EQ(daily(), first);

    const int before = gold();
    const DailyRewardData day1 = *config().getDailyRewardData(0);
    ASSERT_EQ(day1.kind, REWARD_GOLD);
    ASSERT_TRUE(tapIn(h, first, "rewardBtn"));
    EXPECT_EQ(gold(), before + day1.amount);
    // A second press, on the button or on today's card, grants nothing more.
    tapIn(h, first, "rewardBtn");
    first->rewardBtnCallBack(nullptr);
    first->rewarditems();
    EXPECT_EQ(gold(), before + day1.amount);
    EXPECT_EQ(h.storedInt("lastRewardIndex"), 1);
    EXPECT_EQ(h.storedInt("lastRewardTime"), int(kStart));
    h.stepSeconds(0.5f);
    ASSERT_TRUE(tapIn(h, first, "touchlayer"));
    ASSERT_TRUE(h.stepUntil([] { return daily() == nullptr; }, 60 * 5));

    EXPECT_EQ(openMapAt(h, kStart + 3600), nullptr);  // later the same day

    DailyRewardUI* second = openMapAt(h, kStart + kDay);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getDayIndex(), 1);
    const PropData& prop = *config().getPropByIndex(config().getDailyRewardData(1)->id);
    const int props = prop.count;
    claimAndClose(h);
    EXPECT_EQ(config().getPropByIndex(config().getDailyRewardData(1)->id)->count,
              props + config().getDailyRewardData(1)->amount);

    // A whole UTC day without a claim: day 1 again.
    DailyRewardUI* again = openMapAt(h, kStart + 3 * kDay);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getDayIndex(), 0);
    EXPECT_EQ(h.storedInt("lastRewardIndex"), 0);
}

TEST(DailyReward, TheSameDayOfTheNextMonthIsANewDay) {
    pwtest::Harness h(gameOptions(kStart));
    pw::UserDefault* store = pw::UserDefault::getInstance();
    store->setIntegerForKey("lastRewardTime", int(kStart - 31 * kDay));  // 1 December
    store->setIntegerForKey("lastRewardIndex", 3);
    boot(h);
    DailyRewardUI* popupOnFirst = openMapAt(h, kStart);
    ASSERT_NE(popupOnFirst, nullptr);
    EXPECT_EQ(popupOnFirst->getDayIndex(), 0);
}

TEST(DailyReward, DaySevenGrantsBothRewardsOfItsPrizeAndRestartsTheCycle) {
    pwtest::Harness h(gameOptions(kStart));
    pw::UserDefault* store = pw::UserDefault::getInstance();
    store->setIntegerForKey("lastRewardTime", int(kStart - kDay));
    store->setIntegerForKey("lastRewardIndex", 6);
    boot(h);
    ASSERT_NE(openMapAt(h, kStart), nullptr);
    EXPECT_EQ(daily()->getDayIndex(), 6);
    const DailyRewardData a = *config().getDailyRewardData(6);
    const DailyRewardData b = *config().getDailyRewardData(7);
    auto count = [](const DailyRewardData& r) {
        return r.kind == REWARD_GOLD   ? gold()
               : r.kind == REWARD_PROP ? config().getPropByIndex(r.id)->count
                                       : config().unlimitedTiliSeconds;
    };
    const int beforeA = count(a);
    const int beforeB = a.kind == b.kind && a.id == b.id ? beforeA : count(b);
    ASSERT_TRUE(tapIn(h, daily(), "rewardBtn"));
    ASSERT_NE(economy::find(daily(), "dailyrewardicon1"), nullptr);
    ASSERT_NE(economy::find(daily(), "dailyrewardicon2"), nullptr);
    if (a.kind == b.kind && a.id == b.id && a.kind != 2) {
        EXPECT_EQ(count(a), beforeA + a.amount + b.amount);
    } else {
        EXPECT_EQ(count(a), a.kind == 2 ? a.amount : beforeA + a.amount);
        EXPECT_EQ(count(b), b.kind == 2 ? b.amount : beforeB + b.amount);
    }
    EXPECT_EQ(h.storedInt("lastRewardIndex"), 0);
}

// Day 5 gives 1800 seconds of unlimited stamina: it replaces a shorter period only.
TEST(DailyReward, UnlimitedStaminaReplacesOnlyAShorterPeriod) {
    const DailyRewardData* day5 = nullptr;
    for (int remaining : {1900, 1000, 0}) {
        SCOPED_TRACE(remaining);
        pwtest::Harness h(gameOptions(kStart));
        pw::UserDefault* store = pw::UserDefault::getInstance();
        store->setIntegerForKey("lastRewardTime", int(kStart - kDay));
        store->setIntegerForKey("lastRewardIndex", 4);
        store->setIntegerForKey("rewardTiliStartTime", int(kStart));
        store->setIntegerForKey("rewardTiliMinutes", remaining);
        boot(h);
        day5 = config().getDailyRewardData(4);
        ASSERT_EQ(day5->kind, 2);
        ASSERT_NE(openMapAt(h, kStart), nullptr);
        ASSERT_TRUE(tapIn(h, daily(), "rewardBtn"));
        EXPECT_EQ(kvMainControl::getInst()->getCurTiliRewardTime(),
                  remaining > day5->amount ? remaining : day5->amount);
    }
}

// A level map that only has the top bar's two icons and counts its reward effects.
class FakeMap : public pw::Layer, public kvLevelMapView {
public:
    static FakeMap* make() {
        auto* map = new FakeMap();
        map->init();
        map->autorelease();
        pw::Node* top = pw::Node::create();
        top->setName("top");
        map->addChild(top);
        for (const char* group : {"addgold", "addtili"}) {
            pw::Node* g = pw::Node::create();
            g->setName(group);
            g->setPosition(group[3] == 'g' ? 100 : 300, 760);
            top->addChild(g);
            pw::Node* icon = pw::Node::create();
            icon->setName(group[3] == 'g' ? "goldpic" : "tiliimg");
            g->addChild(icon);
        }
        return map;
    }
    void updateGold() override {}
    void refreshTiliNum() override {}
    void addGoldEffect() override { ++goldEffects; }
    void addTiliEffect() override { ++tiliEffects; }
    pw::ui::Widget* getLevelButton(int) override { return nullptr; }
    int goldEffects = 0, tiliEffects = 0;
};

TEST(DailyReward, RewardIconsFlyToTheMapsGoldAndStaminaIcons) {
    // Day 5 (unlimited stamina) and day 1 (gold): each lands on its own icon.
    for (int day : {0, 4}) {
        SCOPED_TRACE(day);
        pwtest::Harness h(gameOptions(kStart));
        pw::UserDefault* store = pw::UserDefault::getInstance();
        store->setIntegerForKey("lastRewardTime", int(kStart - kDay));
        store->setIntegerForKey("lastRewardIndex", day);
        boot(h);
        pw::Scene* scene = pw::Scene::create();
        FakeMap* map = FakeMap::make();
        scene->addChild(map, 0, 115);
        pw::Director::getInstance()->replaceScene(scene);
        h.step();
        ASSERT_NE(kvMainControl::getInst()->addDailyRewardUI(nullptr, 0), nullptr);
        h.stepSeconds(1);
        ASSERT_TRUE(tapIn(h, daily(), "rewardBtn"));
        h.stepSeconds(0.5f);
        ASSERT_TRUE(tapIn(h, daily(), "touchlayer"));
        h.stepSeconds(1);
        EXPECT_EQ(map->goldEffects, day == 0 ? 1 : 0);
        EXPECT_EQ(map->tiliEffects, day == 4 ? 1 : 0);
        EXPECT_TRUE(h.stepUntil([] { return daily() == nullptr; }, 60 * 5));
    }
}

}  // namespace
