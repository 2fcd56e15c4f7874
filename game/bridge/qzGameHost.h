#pragma once
// The host application as the bridge sees it: the five methods of the host class
// "com/GameJavaHelper". Implementations: the JNI host (hosts/jvm), the recording host (tests,
// headless driver) and the desktop host.
//
// Every method reports whether the host has it: false (or no value) means the method could
// not be found and nothing was delivered.

#include <optional>

class qzGameHost {
public:
    virtual ~qzGameHost() = default;

    /// "onAdEvent" (I)V: one EADTYPE code.
    virtual bool onAdEvent(int type) = 0;
    /// "onCallFromGame" (Ljava/lang/String;)I: a JSON command; the host's answer.
    virtual std::optional<int> onCallFromGame(const char* json) = 0;
    /// "getAdState" (I)I: 0 when the ad kind is not available.
    virtual std::optional<int> getAdState(int kind) = 0;
    /// "onStatisticsEvent" (Ljava/lang/String;)V: one analytics event as JSON.
    virtual bool onStatisticsEvent(const char* json) = 0;
    /// "callFaceBook" (Ljava/lang/String;)V: the address of the game's social page.
    virtual bool callFaceBook(const char* url) = 0;

    /// The host the bridge talks to (none at first: every method counts as missing). Not
    /// owned; install it before the game starts and keep it alive until the game ends.
    static qzGameHost* getInstance();
    static void setInstance(qzGameHost* host);
};
