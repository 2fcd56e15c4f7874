#pragma once
// The daily reward popup: the seven days of the cycle, the days already claimed and today's
// reward, claimed with one touch; the rewards fly to the level map's gold and stamina icons.
// The back key cannot close it: it closes itself after the claim.

#include <vector>

#include "game/economy/EconomyPopup.h"

class DailyRewardUI : public EconomyPopup {
public:
    static DailyRewardUI* create();
    bool init() override;

    /// The board comes down after `delay` seconds; the popup stays hidden until then.
    void display(float delay) override;
    /// The day index shown (0 to 6: the day the claim grants).
    int getDayIndex() const { return dayIndex_; }
    bool isClaimed() const { return claimed_; }
    /// The day widget of day index `day` ("day_0" to "day_6").
    pw::Node* getDayWidget(int day) const;

    void rewardBtnCallBack(pw::Ref* sender);
    /// The claim: grants today's reward (both on day 7) and moves the cycle on.
    void rewarditems();
    /// The touch after the claim: the reward icons fly off and the popup leaves.
    void closeRewardItem(pw::Ref* sender);
    void playSignAnim(float delay);
    void playRemoveAnim(float delay);
    void removeAnimEnd() {}

    // The popup removes itself after the claim; nothing closes it from outside.
    void dismiss() override {}

protected:
    bool onKeyReleased(pw::KeyCode) override { return true; }

private:
    void initRewardItems();
    /// The parts of reward k (1 or 2) of the day widget `day`: its icon, amount and light.
    pw::Node* part(int day, const char* name, int k = 1) const;

    int dayIndex_ = 0;
    bool claimed_ = false;
    bool rewardClosed_ = false;
    pw::Node* darkLayer_ = nullptr;
    std::vector<pw::Node*> rewardIcons_;  // "dailyrewardicon1" and "dailyrewardicon2"
    std::vector<int> rewardKinds_;
};
