#pragma once
// The host application reached through JNI: the static methods of "com/GameJavaHelper".

#include <jni.h>

#include <string>

#include "game/bridge/qzGameHost.h"

class qzGameJniHost : public qzGameHost {
public:
    bool onAdEvent(int type) override;
    std::optional<int> onCallFromGame(const char* json) override;
    std::optional<int> getAdState(int kind) override;
    bool onStatisticsEvent(const char* json) override;
    bool callFaceBook(const char* url) override;
};

/// A host string as bytes (its modified UTF-8); a null string becomes "".
std::string jstringTostring(JNIEnv* env, jstring string);
