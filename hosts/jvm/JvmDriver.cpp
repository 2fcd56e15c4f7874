// Native entry points with which a Java program drives the game headless: the launch, frames,
// touches, and the bridge operations the screens use (videos, their status, statistics).

#include <jni.h>

#include "engine/input/Touch.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "game/app/GameApp.h"
#include "game/bridge/qzGameJava.h"
#include "game/data/GameConfig.h"
#include "hosts/jvm/qzGameJniHost.h"

extern "C" {

/// Launches the game as the phone does, on a 480 x 800 frame, with resources found under
/// `resourceDir` (the folder holding the pack "dat" or res/), saved state in `writableDir` and
/// the language of the host's default `locale` ("fr_FR" and the like are French).
JNIEXPORT void JNICALL Java_com_GameJavaHelper_nativeInit(JNIEnv* env, jclass, jstring resourceDir,
                                                          jstring writableDir, jstring locale) {
    pw::FileUtils* files = pw::FileUtils::getInstance();
    files->setSearchPaths({jstringTostring(env, resourceDir)});
    files->setWritablePath(jstringTostring(env, writableDir));
    pw::Director* director = pw::Director::getInstance();
    director->setFrameSize(480, 800);
    director->setCurrentLanguage(pw::languageFromLocale(jstringTostring(env, locale)));
    GameApp::applicationDidFinishLaunching();
}

JNIEXPORT void JNICALL Java_com_GameJavaHelper_nativeStep(JNIEnv*, jclass, jfloat dt) {
    pw::Director::getInstance()->mainLoop(dt);
}

JNIEXPORT void JNICALL Java_com_GameJavaHelper_nativeTouch(JNIEnv*, jclass, jfloat x, jfloat y) {
    pw::Director* director = pw::Director::getInstance();
    director->handleTouch(pw::TouchPhase::Began, 0, pw::Vec2(x, y));
    director->handleTouch(pw::TouchPhase::Ended, 0, pw::Vec2(x, y));
}

JNIEXPORT jint JNICALL Java_com_GameJavaHelper_nativeAdEvent(JNIEnv*, jclass, jint type) {
    return qzGameAdControl::getInst()->onAdEvent(static_cast<EADTYPE>(type));
}

JNIEXPORT jint JNICALL Java_com_GameJavaHelper_nativeShowRewardAd(JNIEnv*, jclass, jint type) {
    return qzGameAdControl::getInst()->showRewardAd(static_cast<EADTYPE>(type));
}

JNIEXPORT jint JNICALL Java_com_GameJavaHelper_nativeRewardAdStatus(JNIEnv*, jclass, jint flag) {
    return qzGameAdControl::getInst()->getRewardAdStatus(flag);
}

JNIEXPORT jint JNICALL Java_com_GameJavaHelper_nativeAdStatus(JNIEnv*, jclass, jint kind) {
    return qzGameAdControl::getInst()->getAdStatus(kind);
}

JNIEXPORT jint JNICALL Java_com_GameJavaHelper_nativeStatistics(JNIEnv* env, jclass, jstring name,
                                                                jstring value, jint val1,
                                                                jint val2) {
    return qzGameAdControl::getInst()->onStatisticsEvent(
        jstringTostring(env, name).c_str(), jstringTostring(env, value).c_str(), val1, val2);
}

JNIEXPORT jint JNICALL Java_com_GameJavaHelper_nativeLastSignStatus(JNIEnv*, jclass) {
    return qzGameJavaCallControl::getInst()->getLastSignStatus();
}

/// How many levels the game read from its resources (0 when it found none).
JNIEXPORT jint JNICALL Java_com_GameJavaHelper_nativeLevelCount(JNIEnv*, jclass) {
    GameConfig* config = GameConfig::getInst();
    return config ? config->TotalLevel : 0;
}

JNIEXPORT jint JNICALL Java_com_GameJavaHelper_nativeLanguage(JNIEnv*, jclass) {
    GameConfig* config = GameConfig::getInst();
    return config ? config->language : 0;
}

}  // extern "C"
