// The window's events as the game hears them: the mouse as one finger, the back keys, and the
// window going away and coming back.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "hosts/desktop/DesktopEvents.h"
#include "tests/support/Harness.h"

using namespace pw;

namespace {

// Feeds hand-made SDL events to DesktopEvents, without opening a window, and checks what reaches
// the game and what handle() returns to the host. Touches and back keys travel through the
// Director's event dispatcher to listeners on a running scene, which write them down as text lines
// to compare. Where positions matter, the frame size, the design size and the window size must be
// set before the first event, since together they turn a mouse position into a design point. The
// Harness comes first in each test because the rest uses the Director.
SDL_Event button(Uint32 type, int x, int y, Uint8 which = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event down(int x, int y) {
    return button(SDL_MOUSEBUTTONDOWN, x, y);
}
SDL_Event up(int x, int y) {
    return button(SDL_MOUSEBUTTONUP, x, y);
}
SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// The repeat flag marks the extra key-downs sent while a key is held.
SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat;
    return e;
}
// What happened to the window goes in e.window.event; the type is the same for all window events.
SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// What a listener on the running scene heard, one line each: "began 50,700", "back", ...
struct Heard {
    std::vector<std::string> lines;

    // Casting to int cuts off fractions, so the cases use positions that land on whole design
    // points.
    void add(const char* what, const Vec2& p) {
        lines.push_back(std::string(what) + " " + std::to_string(int(p.x)) + "," +
                        std::to_string(int(p.y)));
    }
};

// Puts a new scene on the Director with one layer that owns both listeners. They keep the raw
// pointer, so heard must stay alive for as long as events are sent.
void listen(Heard* heard) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Layer* layer = Layer::create();
    scene->addChild(layer);
    auto* touches = EventListenerTouchOneByOne::create();
    // Returning true claims the touch; the moves and the end that follow are then delivered here
    // too.
    touches->onTouchBegan = [heard](Touch* t, Event*) {
        heard->add("began", t->getLocation());
        return true;
    };
    touches->onTouchMoved = [heard](Touch* t, Event*) { heard->add("moved", t->getLocation()); };
    touches->onTouchEnded = [heard](Touch* t, Event*) { heard->add("ended", t->getLocation()); };
    // Notes no position, so the cases expect a bare "cancelled" wherever the pointer was.
    touches->onTouchCancelled = [heard](Touch* t, Event*) { heard->lines.push_back("cancelled"); };
    auto* keys = EventListenerKeyboard::create();
    // Listens for the release alone, so pressing and letting go of a back key gives one "back",
    // not two.
    keys->onKeyReleased = [heard](KeyCode k, Event*) {
        if (k == KeyCode::KEY_BACK) heard->lines.push_back("back");
    };
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    d->addEventListenerWithSceneGraphPriority(touches, layer);
    d->addEventListenerWithSceneGraphPriority(keys, layer);
}

using Lines = std::vector<std::string>;

}  // namespace

// A 240 x 400 window drawn at 480 x 800 pixels (a high-density display): a mouse position in
// window units lands on the design point under it.
TEST(DesktopEvents, TheMouseIsOneFinger) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        // The complete list in order: a line too many fails the case just as a missing one does.
        Lines want;
    };
    // Window units count double and y is turned upside down: (50, 50) becomes 100 and 800 - 100 =
    // 700, and (10, 390) becomes 20,20. Inside means x from 0 to 239 and y from 0 to 399, so x =
    // -1 and y = 400 both cancel the touch. After a cancel, moves and the release go unheard until
    // the next press.
    const Case cases[] = {
        {"press, drag, release",
         {down(50, 50), motion(60, 100), up(70, 150)},
         {"began 100,700", "moved 120,600", "ended 140,500"}},
        {"moving without the button is no touch", {motion(10, 10), up(10, 10)}, {}},
        {"other buttons are not the finger",
         {button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT),
          button(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_RIGHT)},
         {}},
        {"a second press while down is the same finger",
         {down(50, 50), down(60, 60), up(50, 50)},
         {"began 100,700", "ended 100,700"}},
        {"dragged out of the window",
         {down(50, 50), motion(-1, 50), up(-1, 50)},
         {"began 100,700", "cancelled"}},
        {"dragged out past the bottom",
         {down(50, 50), motion(50, 400)},
         {"began 100,700", "cancelled"}},
        {"the pointer leaves the window",
         {down(50, 50), window(SDL_WINDOWEVENT_LEAVE), motion(60, 60), up(60, 60)},
         {"began 100,700", "cancelled"}},
        {"the window loses the focus",
         {down(50, 50), window(SDL_WINDOWEVENT_FOCUS_LOST)},
         {"began 100,700", "cancelled"}},
        {"minimised while pressed",
         {down(50, 50), window(SDL_WINDOWEVENT_MINIMIZED)},
         {"began 100,700", "cancelled"}},
        {"a new press after a cancel",
         {down(50, 50), motion(-5, 0), down(10, 390), up(10, 390)},
         {"began 100,700", "cancelled", "began 20,20", "ended 20,20"}},
        {"Escape, Backspace and the system back key",
         {key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_ESCAPE),
          key(SDL_KEYDOWN, SDLK_BACKSPACE), key(SDL_KEYUP, SDLK_BACKSPACE),
          key(SDL_KEYUP, SDLK_AC_BACK)},
         {"back", "back", "back"}},
        {"other keys",
         {key(SDL_KEYDOWN, SDLK_a), key(SDL_KEYUP, SDLK_a), key(SDL_KEYUP, SDLK_RETURN)},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness for each case, as some of them end without a release and must not hand a
        // pressed finger to the next.
        pwtest::Harness h;
        // Frame and design size are equal, so the only scaling left is the factor 2 from window
        // units to pixels set below.
        Director::getInstance()->setFrameSize(480, 800);
        Director::getInstance()->setDesignResolutionSize(480, 800, ResolutionPolicy::NO_BORDER);
        Heard heard;
        listen(&heard);
        DesktopEvents events;
        events.setWindowSize(240, 400, 480, 800);
        // None of these events asks anything of the host, not even losing the focus or being
        // minimised.
        for (const SDL_Event& e : c.events)
            EXPECT_EQ(events.handle(e), DesktopEvents::Outcome::NONE);
        EXPECT_EQ(heard.lines, c.want);
    }
}

// Minimised or hidden, the game stops stepping, its music pauses and it hears nothing; shown
// again, both go on.
TEST(DesktopEvents, MinimisingSendsTheGameToTheBackground) {
    pwtest::Harness h;
    Heard heard;
    listen(&heard);
    Director* director = Director::getInstance();
    // Music has to be playing first, or its pause and return could not be seen below.
    AudioEngine::getInstance()->playBackgroundMusic("res/music/menubg.mp3");
    DesktopEvents events;
    events.setWindowSize(480, 800, 480, 800);
    // Coming back need not mirror going away: a minimised window may return as maximised. The same
    // DesktopEvents goes through all pairs, so each return has to restore the state in full.
    const struct {
        Uint8 away, back;
    } cases[] = {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                 {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
                 {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.away));
        events.handle(window(c.away));
        // Being away is a state and not a count, so the single event further down is enough to
        // come back.
        events.handle(window(c.away));  // told twice, it goes away once
        EXPECT_TRUE(events.inBackground());
        EXPECT_TRUE(director->isPaused());
        EXPECT_FALSE(AudioEngine::getInstance()->isBackgroundMusicPlaying());
        // Input that arrives while away is dropped, not saved up: the list is still empty when the
        // next round looks at it, after the game has come back.
        events.handle(down(10, 10));
        events.handle(key(SDL_KEYUP, SDLK_ESCAPE));
        EXPECT_TRUE(heard.lines.empty());

        events.handle(window(c.back));
        EXPECT_FALSE(events.inBackground());
        EXPECT_FALSE(director->isPaused());
        EXPECT_TRUE(AudioEngine::getInstance()->isBackgroundMusicPlaying());
    }
    // Coming back when never away changes nothing: a paused game stays paused.
    director->pause();
    events.handle(window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(director->isPaused());
}

TEST(DesktopEvents, TellsTheHostWhatItHasToDo) {
    pwtest::Harness h;
    // No window size and no listeners are set here, as these answers depend on the event alone.
    DesktopEvents events;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(events.handle(quit), DesktopEvents::Outcome::QUIT);
    EXPECT_EQ(events.handle(window(SDL_WINDOWEVENT_CLOSE)), DesktopEvents::Outcome::QUIT);
    EXPECT_EQ(events.handle(window(SDL_WINDOWEVENT_SIZE_CHANGED)), DesktopEvents::Outcome::RESIZED);
    EXPECT_EQ(events.handle(key(SDL_KEYDOWN, SDLK_F12)), DesktopEvents::Outcome::SCREENSHOT);
    // Holding F12 sends repeated key-downs, and only the first may ask for a screenshot.
    EXPECT_EQ(events.handle(key(SDL_KEYDOWN, SDLK_F12, true)), DesktopEvents::Outcome::NONE);
}
