// The sound gate: effects and the selected music, played only while their switch is on.
#include "game/app/qzGameSound.h"

#include "engine/platform/AudioEngine.h"

qzGameSound& qzGameSound::getInstance() {
    static qzGameSound instance;
    return instance;
}

unsigned qzGameSound::playEffect(const std::string& path) {
    return playEffect(path, false);
}

unsigned qzGameSound::playEffect(const std::string& path, bool loop) {
    // With effects off the call ends here and the engine is never reached, so the id 0 means that
    // nothing is playing.
    if (getInstance().effectSound != 0) return 0;
    return pw::AudioEngine::getInstance()->playEffect(path, loop, 1.0f, 0.0f, 1.0f);
}

void qzGameSound::selectMusic(const std::string& path) {
    qzGameSound& s = getInstance();
    if (path == s.musicPath) return;
    auto* audio = pw::AudioEngine::getInstance();
    audio->stopBackgroundMusic();
    // The path is stored even while music is off, so the selection is remembered; selecting it
    // again returns above and neither restarts nor starts it.
    s.musicPath = path;
    if (s.bgSound == 0 && !path.empty()) audio->playBackgroundMusic(path, true);
}
