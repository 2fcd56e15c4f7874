#pragma once
// A game-services plugin (sign-in, leaderboard, score submission).

enum EPLUGINTYPE {
    PLUGIN_GOOGLE_PLAY = 0,
};

class qzGamePluginIterface {  // contract name: keep the spelling
public:
    virtual ~qzGamePluginIterface() = default;
    virtual int init() = 0;
    /// Codes: 100 sign in (a, b = 0, 1 on the first start screen), 101 sign in after a
    /// signed-out status, 102 show the leaderboard, 103 submit a score (a = 0 best total,
    /// 1 the mode with its own score; b = the score).
    virtual int onGameEvent(int code, int a, int b) = 0;
};
