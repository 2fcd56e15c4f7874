#pragma once
// The game-services plugin. It keeps the sign-in status the host reports and forwards nothing
// to the host: a real sign-in, leaderboard or score submission can be added behind
// onGameEvent without changing its callers.

#include "game/bridge/kvGameJaveCallbackInterface.h"
#include "game/bridge/qzGamePluginIterface.h"

class qzGameGooglePlayControl : public qzGamePluginIterface, public kvGameJaveCallbackInterface {
public:
    qzGameGooglePlayControl() = default;
    qzGameGooglePlayControl(const qzGameGooglePlayControl&) = delete;
    qzGameGooglePlayControl& operator=(const qzGameGooglePlayControl&) = delete;
    /// Leaves the call-back receivers, so that no call-back reaches a deleted plugin.
    ~qzGameGooglePlayControl() override;

    int init() override { return 0; }
    /// Sends nothing; -1 for every code.
    int onGameEvent(int code, int a, int b) override { return -1; }
    void onJavaCall(int kind, int value, int extra) override { setSignStatus(value); }
    int onJavaCallLeaderBoard(const char* name, const char* a, const char* b, const char* c,
                              int value) override {
        return 0;
    }
    virtual void onSignIn() {}
    virtual void setSignStatus(int status) { signStatus_ = status; }

    int getSignStatus() const { return signStatus_; }

private:
    int signStatus_ = 1;
};
