// The keyboard and game pads as the game hears them: SDL's key, button and axis events in,
// the game's key codes out (pressed and released), with held arrows repeating, Shift turning
// five times as far and the stick turning at a steady rate.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "hosts/desktop/DesktopEvents.h"
#include "hosts/desktop/DesktopPad.h"
#include "tests/support/Harness.h"

using namespace pw;

namespace {

using Lines = std::vector<std::string>;

// A code without a short name comes out as "key " and its number, so an unexpected key still shows
// up in the compared lists and can be identified from the failure message.
std::string name(KeyCode k) {
    switch (k) {
        case KeyCode::KEY_BACK:
            return "back";
        case KeyCode::KEY_LEFT_ARROW:
            return "left";
        case KeyCode::KEY_RIGHT_ARROW:
            return "right";
        case KeyCode::KEY_UP_ARROW:
            return "up";
        case KeyCode::KEY_DOWN_ARROW:
            return "down";
        case KeyCode::KEY_ENTER:
            return "enter";
        case KeyCode::KEY_SPACE:
            return "space";
        case KeyCode::KEY_TAB:
            return "tab";
        case KeyCode::KEY_P:
            return "p";
        default:
            return "key " + std::to_string(int(k));
    }
}

// Every key the running scene hears: "left" pressed, "left up" released.
void listen(Lines* heard) {
    // The listener is registered against a layer, so that layer is first hung in the scene the
    // director runs.
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Layer* layer = Layer::create();
    scene->addChild(layer);
    auto* keys = EventListenerKeyboard::create();
    // The lambdas copy the pointer, not the list, so the caller's list must stay alive for as long
    // as events may be dispatched. A release appends the name plus " up", which is why letting go
    // of the up arrow reads "up up".
    keys->onKeyPressed = [heard](KeyCode k, Event*) { heard->push_back(name(k)); };
    keys->onKeyReleased = [heard](KeyCode k, Event*) { heard->push_back(name(k) + " up"); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                          layer);
}

// The event starts zeroed and gets the key symbol but no scancode, so these tests exercise the
// mapping by symbol.
SDL_Event key(Uint32 type, SDL_Keycode code, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}
SDL_Event down(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
    return key(SDL_KEYDOWN, code, mod);
}
// SDL reports a held key as further SDL_KEYDOWN events with the repeat flag set; the flag is all
// that tells them from a fresh press.
SDL_Event held(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
    return key(SDL_KEYDOWN, code, mod, true);
}
SDL_Event up(SDL_Keycode code) {
    return key(SDL_KEYUP, code);
}
// The argument fills the button field, not SDL's own "which" field; the controller's id stays 0.
SDL_Event button(Uint8 which, bool pressed) {
    SDL_Event e{};
    e.type = pressed ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = which;
    return e;
}
// Values run from -32768 (full left on the X axis) to 32767 (full right), with 0 at the centre.
SDL_Event stick(Sint16 value, Uint8 axis = SDL_CONTROLLER_AXIS_LEFTX) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

}  // namespace

TEST(DesktopKeys, KeyboardKeysBecomeTheGamesKeys) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        Lines want;
    };
    // The lists compare exactly, order and count included. With Shift, the press gives five
    // "right" lines and the held repeat five more, yet the single release gives one "right up":
    // eleven lines from three events.
    const Case cases[] = {
        {"arrows, pressed and released",
         {down(SDLK_LEFT), up(SDLK_LEFT), down(SDLK_RIGHT), up(SDLK_RIGHT), down(SDLK_UP),
          up(SDLK_UP), down(SDLK_DOWN), up(SDLK_DOWN)},
         {"left", "left up", "right", "right up", "up", "up up", "down", "down up"}},
        {"a held arrow repeats",
         {down(SDLK_LEFT), held(SDLK_LEFT), held(SDLK_LEFT), up(SDLK_LEFT)},
         {"left", "left", "left", "left up"}},
        {"Shift turns five degrees, held too",
         {down(SDLK_RIGHT, KMOD_LSHIFT), held(SDLK_RIGHT, KMOD_RSHIFT), up(SDLK_RIGHT)},
         {"right", "right", "right", "right", "right", "right", "right", "right", "right", "right",
          "right up"}},
        {"Shift does not multiply centring", {down(SDLK_UP, KMOD_LSHIFT)}, {"up"}},
        {"Enter, keypad Enter, Space, Tab and P count once while held",
         {down(SDLK_RETURN), held(SDLK_RETURN), up(SDLK_RETURN), down(SDLK_KP_ENTER),
          up(SDLK_KP_ENTER), down(SDLK_SPACE), held(SDLK_SPACE), up(SDLK_SPACE), down(SDLK_TAB),
          held(SDLK_TAB), up(SDLK_TAB), down(SDLK_p), held(SDLK_p), up(SDLK_p)},
         {"enter", "enter up", "enter", "enter up", "space", "space up", "tab", "tab up", "p",
          "p up"}},
        {"the back keys",
         {down(SDLK_ESCAPE), held(SDLK_ESCAPE), up(SDLK_ESCAPE)},
         {"back", "back up"}},
        {"keys the game does not take", {down(SDLK_a), up(SDLK_a), down(SDLK_F1)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness, list and DesktopEvents for each case keep a key left down in one, such as
        // the unreleased up arrow, from affecting the next.
        pwtest::Harness h;
        Lines heard;
        listen(&heard);
        DesktopEvents events;
        for (const SDL_Event& e : c.events)
            EXPECT_EQ(events.handle(e), DesktopEvents::Outcome::NONE);
        EXPECT_EQ(heard, c.want);
    }
}

TEST(DesktopKeys, F11SwitchesFullscreenAndKeysWaitInTheBackground) {
    pwtest::Harness h;
    Lines heard;
    listen(&heard);
    DesktopEvents events;
    EXPECT_EQ(events.handle(down(SDLK_F11)), DesktopEvents::Outcome::FULLSCREEN);
    // A repeat must not ask for fullscreen again, or holding F11 would flip the window back and
    // forth.
    EXPECT_EQ(events.handle(held(SDLK_F11)), DesktopEvents::Outcome::NONE);
    // Once the window is minimized, a key, a pad button and a fully pushed stick must all stay
    // silent. The update of one second matters for the stick, which could otherwise turn as time
    // passes.
    SDL_Event away{};
    away.type = SDL_WINDOWEVENT;
    away.window.event = SDL_WINDOWEVENT_MINIMIZED;
    events.handle(away);
    events.handle(down(SDLK_LEFT));
    events.handle(button(SDL_CONTROLLER_BUTTON_A, true));
    events.handle(stick(32767));
    events.update(1);
    EXPECT_TRUE(heard.empty());
}

TEST(DesktopKeys, PadButtonsBecomeTheGamesKeys) {
    struct Case {
        Uint8 button;
        const char* key;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, "enter"},        {SDL_CONTROLLER_BUTTON_X, "tab"},
        {SDL_CONTROLLER_BUTTON_START, "p"},        {SDL_CONTROLLER_BUTTON_B, "back"},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left"}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "up"},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "down"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        pwtest::Harness h;
        Lines heard;
        listen(&heard);
        DesktopEvents events;
        // Press and release follow each other with no update between them, so no repeat can slip
        // into the expected pair.
        events.handle(button(c.button, true));
        events.handle(button(c.button, false));
        EXPECT_EQ(heard, (Lines{c.key, std::string(c.key) + " up"}));
    }
    pwtest::Harness h;
    Lines heard;
    listen(&heard);
    DesktopEvents events;
    // Buttons without a game key must add nothing, not even a "key N" line.
    events.handle(button(SDL_CONTROLLER_BUTTON_Y, true));
    events.handle(button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true));
    EXPECT_TRUE(heard.empty());
}

// A held D-pad direction waits, then repeats; the stick turns at once and then at a rate
// that grows with its deflection, steady from frame to frame whatever the frame rate.
TEST(DesktopKeys, HeldDirectionsRepeatAtASteadyRate) {
    // Counts whole-line matches, so "left" does not also count "left up".
    auto turns = [](const Lines& heard, const std::string& key) {
        int n = 0;
        for (const std::string& line : heard)
            n += line == key;
        return n;
    };
    pwtest::Harness h;
    Lines heard;
    listen(&heard);
    DesktopEvents events;

    events.handle(button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
    // Stops 0.05 s short of the repeat delay: the one turn counted is the press itself.
    events.update(DesktopPad::kPadRepeatDelay - 0.05);
    EXPECT_EQ(turns(heard, "left"), 1);
    // The first 0.05 s uses up the rest of the delay and the remaining second repeats at the full
    // rate, all in one update. A long frame must therefore deliver all the repeats it covers, not
    // just one.
    events.update(0.05 + 1.0);
    EXPECT_EQ(turns(heard, "left"), 1 + int(DesktopPad::kPadRepeatRate));
    events.handle(button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false));
    // Drops the lines gathered so far, the release included, so that the check after the next
    // update sees new turns alone.
    heard.clear();
    events.update(1);
    EXPECT_TRUE(heard.empty());

    // Inside the dead zone nothing turns; the other axes never turn.
    events.handle(stick(6000));
    // The X axis still rests at 6000, about 18% of its range, while the vertical axis is pushed
    // fully.
    events.handle(stick(32767, SDL_CONTROLLER_AXIS_LEFTY));
    events.update(1);
    EXPECT_TRUE(heard.empty());

    // Full deflection to the right, at 60 and at 30 frames a second: the same turns.
    for (double frame : {1.0 / 60, 1.0 / 30}) {
        SCOPED_TRACE(frame);
        heard.clear();
        events.handle(stick(32767));
        // The frame times are rounded fractions whose sum may end just under 1; the small margin
        // keeps that from adding a 61st or 31st frame.
        for (double t = 0; t < 1 - 1e-9; t += frame)
            events.update(frame);
        // One turn comes at once and the rest over the second. The tolerance of one covers a turn
        // that falls just before or after the last frame.
        EXPECT_NEAR(turns(heard, "right"), 1 + DesktopPad::kFullStickRate, 1);
        // A stick turn is a complete press and release, so the counts agree even while the stick
        // is still held over.
        EXPECT_EQ(turns(heard, "right up"), turns(heard, "right"));
        // Centring the stick ends the turning and lets the next frame rate start again with an
        // immediate turn.
        events.handle(stick(0));
        heard.clear();
        events.update(1);
        EXPECT_TRUE(heard.empty());
    }

    // Half way to the left turns slower, but turns.
    events.handle(stick(-16384));
    events.update(1);
    // -16384 is half of the left range. The count includes the immediate turn and must still lie
    // strictly between the slowest and the full rate.
    int half = turns(heard, "left");
    EXPECT_GT(half, int(DesktopPad::kLeastStickRate));
    EXPECT_LT(half, int(DesktopPad::kFullStickRate));
}

// Pads come and go while the game runs: SDL's virtual pad is plugged in, its buttons are
// heard, and pulling it out lets go of what it held.
TEST(DesktopKeys, PadsArePluggedInAndPulledOut) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    pwtest::Harness h;
    Lines heard;
    listen(&heard);
    DesktopEvents events;
    // Six axes, SDL's full set of buttons and no hats; the result is a device index, negative on
    // failure.
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Event e;
    // The pad becomes known through SDL's queued device events, so they are pumped and handed on
    // until it is counted, ten rounds at most.
    for (int i = 0; i < 10 && events.padCount() == 0; ++i) {
        SDL_PumpEvents();
        while (SDL_PollEvent(&e))
            events.handle(e);
    }
    ASSERT_EQ(events.padCount(), 1u);

    // This press goes straight to the handler instead of through the virtual pad, and nothing
    // releases it afterwards. The "right up" expected below can therefore come only from handling
    // the pad's removal.
    events.handle(button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true));
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    for (int i = 0; i < 10 && events.padCount() == 1; ++i) {
        SDL_PumpEvents();
        while (SDL_PollEvent(&e))
            events.handle(e);
    }
    EXPECT_EQ(events.padCount(), 0u);
    EXPECT_EQ(heard, (Lines{"right", "right up"}));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
