// Window events as the game sees them: the mouse as a finger, keys, resizes, minimising.
#include "hosts/desktop/DesktopEvents.h"

#include <algorithm>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "game/main/GameApp.h"

namespace {

bool isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

}  // namespace

void DesktopEvents::setWindowSize(int width, int height, int pixelWidth, int pixelHeight) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    pixelWidth_ = std::max(1, pixelWidth);
    pixelHeight_ = std::max(1, pixelHeight);
}

void DesktopEvents::touch(pw::TouchPhase phase, int x, int y) {
    pw::Vec2 pixel(x * static_cast<float>(pixelWidth_) / width_,
                   y * static_cast<float>(pixelHeight_) / height_);
    pw::Director::getInstance()->handleTouchInPixels(phase, 0, pixel);
}

void DesktopEvents::cancelTouch() {
    if (!pressed_) return;
    pressed_ = false;
    pw::Director::getInstance()->getEventDispatcher()->cancelAllTouches();
}

void DesktopEvents::toBackground() {
    if (background_) return;
    background_ = true;
    cancelTouch();
    GameApp::applicationDidEnterBackground();
}

void DesktopEvents::toForeground() {
    if (!background_) return;
    background_ = false;
    GameApp::applicationWillEnterForeground();
}

DesktopEvents::Outcome DesktopEvents::handleWindow(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return Outcome::RESIZED;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            toBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            toForeground();
            break;
        case SDL_WINDOWEVENT_LEAVE:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            cancelTouch();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            return Outcome::QUIT;
        default:
            break;
    }
    return Outcome::NONE;
}

DesktopEvents::Outcome DesktopEvents::handle(const SDL_Event& e) {
    pw::Director* director = pw::Director::getInstance();
    switch (e.type) {
        case SDL_QUIT:
            return Outcome::QUIT;
        case SDL_WINDOWEVENT:
            return handleWindow(e.window);
        case SDL_APP_WILLENTERBACKGROUND:
            toBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            toForeground();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && !pressed_ && !background_) {
                pressed_ = true;
                touch(pw::TouchPhase::Began, e.button.x, e.button.y);
            }
            break;
        case SDL_MOUSEMOTION:
            if (!pressed_) break;
            if (e.motion.x < 0 || e.motion.y < 0 || e.motion.x >= width_ || e.motion.y >= height_) {
                cancelTouch();  // dragged out of the window
            } else {
                touch(pw::TouchPhase::Moved, e.motion.x, e.motion.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && pressed_) {
                pressed_ = false;
                touch(pw::TouchPhase::Ended, e.button.x, e.button.y);
            }
            break;
        case SDL_KEYDOWN:
            if (background_ || e.key.repeat) break;
            if (isBackKey(e.key.keysym.sym)) director->handleKey(pw::KeyCode::KEY_BACK, true);
            if (e.key.keysym.sym == SDLK_F12) return Outcome::SCREENSHOT;
            break;
        case SDL_KEYUP:
            if (!background_ && isBackKey(e.key.keysym.sym)) {
                director->handleKey(pw::KeyCode::KEY_BACK, false);
            }
            break;
        default:
            break;
    }
    return Outcome::NONE;
}
