// Window events as the game sees them: the mouse as a finger, keys, resizes, minimising.
#include "hosts/desktop/DesktopEvents.h"

#include <algorithm>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "game/main/GameApp.h"

namespace {

// The game's key for a keyboard key, KEY_NONE for keys the game does not take.
pw::KeyCode gameKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return pw::KeyCode::KEY_BACK;
        case SDLK_LEFT:
            return pw::KeyCode::KEY_LEFT_ARROW;
        case SDLK_RIGHT:
            return pw::KeyCode::KEY_RIGHT_ARROW;
        case SDLK_UP:
            return pw::KeyCode::KEY_UP_ARROW;
        case SDLK_DOWN:
            return pw::KeyCode::KEY_DOWN_ARROW;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return pw::KeyCode::KEY_ENTER;
        case SDLK_SPACE:
            return pw::KeyCode::KEY_SPACE;
        case SDLK_TAB:
            return pw::KeyCode::KEY_TAB;
        case SDLK_p:
            return pw::KeyCode::KEY_P;
        // KEY_NONE makes key() drop the event, so an unmapped key never reaches the Director.
        default:
            return pw::KeyCode::KEY_NONE;
    }
}

// Picks out the keys whose system repeats key() lets through.
bool isArrow(pw::KeyCode key) {
    return key == pw::KeyCode::KEY_LEFT_ARROW || key == pw::KeyCode::KEY_RIGHT_ARROW ||
           key == pw::KeyCode::KEY_UP_ARROW || key == pw::KeyCode::KEY_DOWN_ARROW;
}

}  // namespace

// Pad keys enter at sendKey() and so skip the repeat filter and the Shift handling that key()
// applies to the keyboard.
DesktopEvents::DesktopEvents() : pad_([this](pw::KeyCode key, bool down) { sendKey(key, down); }) {}

// In the background only presses are held back. toBackground() sets background_ before it releases
// the pad, so a key-up sent at that point still gets through and no key stays down in the game.
void DesktopEvents::sendKey(pw::KeyCode key, bool down) {
    if (background_ && down) return;
    pw::Director::getInstance()->handleKey(key, down);
}

// Held arrows repeat (the system's key repeat); every other key counts once until let go.
DesktopEvents::Outcome DesktopEvents::key(const SDL_KeyboardEvent& e, bool down) {
    if (background_) return Outcome::NONE;
    // F12 and F11 are tested before the mapping because gameKey() knows neither. Repeats are left
    // out, or holding F11 would flip the window back and forth.
    if (down && !e.repeat && e.keysym.sym == SDLK_F12) return Outcome::SCREENSHOT;
    if (down && !e.repeat && e.keysym.sym == SDLK_F11) return Outcome::FULLSCREEN;
    pw::KeyCode code = gameKey(e.keysym.sym);
    if (code == pw::KeyCode::KEY_NONE || (down && e.repeat && !isArrow(code))) {
        return Outcome::NONE;
    }
    // Shift with left or right turns one press into kShiftTurns presses, and each system repeat
    // does so again. The release is still sent once.
    bool far = (e.keysym.mod & KMOD_SHIFT) &&
               (code == pw::KeyCode::KEY_LEFT_ARROW || code == pw::KeyCode::KEY_RIGHT_ARROW);
    int times = down && far ? kShiftTurns : 1;
    for (int i = 0; i < times; ++i)
        sendKey(code, down);
    return Outcome::NONE;
}

// Sizes are kept at 1 or more because touch() divides by the width and height.
void DesktopEvents::setWindowSize(int width, int height, int pixelWidth, int pixelHeight) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    pixelWidth_ = std::max(1, pixelWidth);
    pixelHeight_ = std::max(1, pixelHeight);
}

// The mouse comes in window units and the Director wants pixels, which differ on a high-DPI
// display: in a 480x800 window drawn at 960x1600, (100, 200) becomes (200, 400). The cast keeps
// the division from being done in integers.
void DesktopEvents::touch(pw::TouchPhase phase, int x, int y) {
    pw::Vec2 pixel(x * static_cast<float>(pixelWidth_) / width_,
                   y * static_cast<float>(pixelHeight_) / height_);
    pw::Director::getInstance()->handleTouchInPixels(phase, 0, pixel);
}

// Clearing pressed_ makes handle() ignore later motion and the button's release, so a cancelled
// touch gets no Ended after it.
void DesktopEvents::cancelTouch() {
    if (!pressed_) return;
    pressed_ = false;
    pw::Director::getInstance()->getEventDispatcher()->cancelAllTouches();
}

// Minimising can arrive as several events; the guard lets the game hear of it once. The touch and
// the pad are let go before the game is told.
void DesktopEvents::toBackground() {
    if (background_) return;
    background_ = true;
    cancelTouch();
    pad_.release();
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
        // With mouse capture off, a release outside the window is not reported here, so the touch
        // ends as soon as the pointer or the focus goes.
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
            // Positions run from 0 to the size less one: in a window 480 wide, x = 480 is already
            // outside.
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
        case SDL_KEYUP:
            return key(e.key, e.type == SDL_KEYDOWN);
        default:
            // Pads plugged in or pulled out are followed even in the background, so the pad state
            // is current when the window returns; other pad events are dropped until then.
            if (!background_ || e.type == SDL_CONTROLLERDEVICEADDED ||
                e.type == SDL_CONTROLLERDEVICEREMOVED) {
                pad_.handle(e);
            }
            break;
    }
    return Outcome::NONE;
}
