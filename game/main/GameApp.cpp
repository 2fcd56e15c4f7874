// What a host calls: launch (pack, frame interval, the main control), background and foreground.
#include "game/main/GameApp.h"

#include "engine/platform/AudioEngine.h"
#include "engine/scene/Director.h"
#include "game/data/ResourcePack.h"
#include "game/main/GameMainControl.h"
#include "game/screens/PopupFocus.h"

namespace GameApp {

void applicationDidFinishLaunching() {
    initCacheFile(true);
    pw::Director* director = pw::Director::getInstance();
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    GameInit();
    PopupFocus::install();
}

void applicationDidEnterBackground() {
    pw::Director::getInstance()->pause();
    pw::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void applicationWillEnterForeground() {
    pw::Director::getInstance()->resume();
    pw::AudioEngine::getInstance()->resumeBackgroundMusic();
}

}  // namespace GameApp
