#pragma once
// A receiver of host call-backs, registered with qzGameJavaCallControl. Called on the game's
// thread only.

class kvGameJaveCallbackInterface {  // contract name: keep the spelling
public:
    virtual ~kvGameJaveCallbackInterface() = default;
    /// kind 0 is the sign-in status: value 1 means signed in.
    virtual void onJavaCall(int kind, int value, int extra) = 0;
    virtual int onJavaCallLeaderBoard(const char* name, const char* a, const char* b, const char* c,
                                      int value) = 0;
};
