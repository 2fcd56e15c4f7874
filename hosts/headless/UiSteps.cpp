// The steps of a pipwick ui script: their table, their check before the run, and their effect.
#include "hosts/headless/UiSteps.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "engine/input/Touch.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "game/app/PlayScreenKit.h"
#include "game/app/kvLevelMapView.h"
#include "game/app/kvMainControl.h"
#include "game/app/kvPopupLayer.h"
#include "game/board/GameLayer.h"
#include "game/board/Tutorial.h"
#include "game/screens/kvFinishLayer.h"
#include "hosts/headless/CommandLine.h"
#include "hosts/headless/SimPlayer.h"
#include "hosts/headless/UiSession.h"

namespace pipwick {

namespace {

// Turns a script into a list of checked steps and carries each one out on the running game through
// UiSession. parseUiScript cuts the text apart, looks each word up in the table from buildKinds
// and calls that entry's check, so a malformed step is refused before it can touch the game. The
// run functions read the same argument text again and rely on that check having passed. Steps that
// touch the screen send a point in design units and then run frames so that the game can act on
// it. Scene, play screen and tutorial are looked up afresh, because a frame can replace them.
constexpr double kPi = 3.14159265358979323846;
// Shared by shotPoint and the shoot step, so that one angle gives the same touch point in both.
constexpr float kAimReach = 300.f;
// The message of the wait step spells this limit out as 3600, so the two must change together.
constexpr double kMaxWaitSeconds = 3600;
// Ten years of 366 days, 316,224,000 seconds; the message of the clock step words it as ten years.
constexpr long kMaxClockMove = 10L * 366 * 24 * 3600;
constexpr float kMaxCoordinate = 100000;
// A tap waits this long for its widget to come in with its screen or popup.
constexpr long kTapWaitFrames = 2 * UiSession::kFramesPerSecond;

// "X,Y,..." into exactly `count` coordinates within the design's reach.
bool parsePoints(const std::string& arg, size_t count, std::vector<float>& out) {
    // Cleared first, so a caller's old values never count towards `count`. On failure the vector
    // may hold the points read so far.
    out.clear();
    std::stringstream in(arg);
    std::string item;
    while (std::getline(in, item, ',')) {
        double v = 0;
        if (!parseDecimal(item, v) || std::fabs(v) > kMaxCoordinate) return false;
        out.push_back(static_cast<float>(v));
    }
    // getline yields no last empty item for "1,2,", which would pass as two points; the test on
    // the last character refuses it.
    return out.size() == count && !arg.empty() && arg.back() != ',';
}

bool checkPoints(const std::string& arg, size_t count, const char* form, std::string& error) {
    std::vector<float> p;
    if (parsePoints(arg, count, p)) return true;
    error = std::string("takes ") + form + " in design units";
    return false;
}

// Reads "level@12" as 12. At most six digits are let through, so atoi cannot overflow, and
// "level@0" is refused because levels count from 1. The result alone says whether `level` is
// usable.
bool parseLevelNumber(const std::string& arg, int& level) {
    if (arg.rfind("level@", 0) != 0) return false;
    std::string digits = arg.substr(6);
    if (digits.empty() || digits.size() > 6 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    level = std::atoi(digits.c_str());
    return level >= 1;
}

std::string visibleList() {
    std::string list;
    for (const std::string& name : UiSession::touchableNames())
        list += (list.empty() ? "" : ", ") + name;
    return list.empty() ? "nothing touchable" : list;
}

// The step's touch has been sent: the frame that acts on it.
bool settle(UiSession& session) {
    // Always true, so a run function can end with `return settle(session)`.
    session.runFrames(1);
    return true;
}

// Null unless the scene is "play", the main control exists and its layer really is a GameLayer.
// Callers ask again after running frames instead of keeping an old pointer.
GameLayer* playScreen() {
    kvMainControl* control = kvMainControl::getInst();
    if (UiSession::sceneName() != "play" || !control) return nullptr;
    return dynamic_cast<GameLayer*>(control->getGameLayer());
}

Tutorial* tutorialShown() {
    pw::Node* scene = pw::Director::getInstance()->getRunningScene();
    // The cast also gives null when the child with this tag is of another type, so callers need
    // only one test.
    return scene ? dynamic_cast<Tutorial*>(scene->getChildByTag(PopupTag::kTutorial)) : nullptr;
}

// Waits until the play screen takes a shot, or a tutorial step waits for one; null with
// `error` set when neither comes.
GameLayer* readyToShoot(UiSession& session, std::string& error) {
    if (!playScreen()) {
        error = "there is no play screen (the scene is " + UiSession::sceneName() + ")";
        return nullptr;
    }
    // The wait also ends when the layer goes away or the level finishes, so a hopeless case fails
    // at once instead of using up the 30 s. The cause is sorted out below from the state after the
    // wait.
    bool ready = session.runUntil([] {
        GameLayer* layer = playScreen();
        return !layer || tutorialShown() || layer->isFinished() || layer->acceptsShot();
    });
    GameLayer* layer = playScreen();
    // A tutorial step lets the layer through even if it accepts no shot itself, because
    // touchForShot then decides by the tutorial's own touch area.
    if (!layer) {
        error = "the play screen went away";
    } else if (!tutorialShown() && (!ready || layer->isFinished())) {
        error = "the play screen takes no shot now";
    } else {
        return layer;
    }
    return nullptr;
}

// A touch at `point` goes to the play screen, or through the tutorial step shown over it
// when the step takes touches there; false with `error` saying where the step waits.
bool touchForShot(const pw::Vec2& point, std::string& error) {
    if (Tutorial* tutorial = tutorialShown()) {
        const pw::Rect& area = tutorial->getTouchArea();
        if (!area.containsPoint(point)) {
            // The middle of the area is cut to whole units, so 320.7 is shown as 320, in a form
            // that can be written straight into a touch step.
            error = "a tutorial step is shown: it takes touches only around " +
                    std::to_string(static_cast<int>(area.getMidX())) + "," +
                    std::to_string(static_cast<int>(area.getMidY())) + " (touch there first)";
            return false;
        }
    }
    UiSession::touch(point.x, point.y);
    return true;
}

// Runs frames until the shot that left has landed and its effects are over.
void letShotSettle(UiSession& session) {
    // The result is dropped: after the 30 s limit the script simply goes on. Landing alone is not
    // enough, since the layer must accept a shot again before the next step can fire.
    session.runUntil([] {
        GameLayer* layer = playScreen();
        return !layer || tutorialShown() || layer->isFinished() ||
               (!layer->isShotInFlight() && layer->acceptsShot());
    });
}

// The finish popup over the play screen, or null.
kvFinishLayer* finishShown() {
    pw::Node* scene = pw::Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<kvFinishLayer*>(scene->getChildByTag(PopupTag::kFinish)) : nullptr;
}

// The level is no longer in play: it has ended, or it waits on its revive offer.
bool levelOutOfPlay(const GameLayer* layer) {
    return layer->isLevelOver() || layer->isReviveOffered();
}

// Where a listed shot of `play:LIST` touches: the prop bar's item or the swap button, or the
// point 300 units from the launcher along its angle; false when there is nothing to touch.
bool shotPoint(GameLayer* layer, const SimShot& shot, pw::Vec2& at) {
    // A prop index from 0 up wins over a swap, and a swap over the angle. An angle of 90 touches
    // 300 units straight above the launcher; 30 touches about 260 to the right and 150 up.
    pw::Node* target = nullptr;
    if (shot.prop >= 0) {
        target = playscreen::findNode(layer->propItem(shot.prop), "propicon");
    } else if (shot.swap) {
        target = UiSession::findTouchable("swapBtn");
    } else {
        pw::Vec2 gun = layer->getGunPosition();
        double radians = shot.angle * kPi / 180;
        at = pw::Vec2(gun.x + kAimReach * static_cast<float>(std::cos(radians)),
                      gun.y + kAimReach * static_cast<float>(std::sin(radians)));
        return true;
    }
    if (!target) return false;
    pw::Size size = target->getContentSize();
    // The middle is taken in the node's own space and then converted, because touches are given in
    // world coordinates.
    at = target->convertToWorldSpace(pw::Vec2(size.width / 2, size.height / 2));
    return true;
}

// `play:LIST`: the listed shots, fired as `pipwick sim` fires them (a tutorial step is
// followed by a touch on the middle of the place it points at, two seconds after it opens or
// takes a touch), until the list is used up or the level leaves play; then the level's own
// ending plays out up to its finish popup or its revive offer.
bool runPlay(UiSession& session, const std::string& arg, std::string& error) {
    std::vector<SimShot> shots;
    // The result is not tested here because the step's check has already parsed the same text.
    parseShotList(arg, shots, error);
    if (!playScreen()) {
        error = "there is no play screen (the scene is " + UiSession::sceneName() + ")";
        return false;
    }
    // At 60 frames a second these are 2 s before a tutorial touch, 1.5 s of quiet once the list is
    // used up, and 20 minutes of game time for the whole loop.
    constexpr long kTutorialReadFrames = 120;
    constexpr int kSettleFrames = 90;
    constexpr long kMaxFrames = 20L * 60 * UiSession::kFramesPerSecond;
    size_t next = 0;
    const Tutorial* seen = nullptr;
    int seenStep = -1;
    long tutorialFrames = 0;
    int idle = 0;
    for (long frame = 0; frame < kMaxFrames; ++frame) {
        GameLayer* layer = playScreen();
        // Tested before anything is touched, so shots still in the list are left unfired once the
        // level has ended or waits on its revive offer. That is not an error.
        if (!layer || levelOutOfPlay(layer)) break;
        if (pw::Director::getInstance()->getRunningSceneChildByTag(PopupTag::kStartGame) &&
            frame == 0) {
            error = "the level start popup is open: start the level first (tap:closeBtn)";
            return false;
        }
        Tutorial* tutorial = tutorialShown();
        // A new tutorial, or a new step of the same one, starts the two-second count again, so
        // each step is shown for its full time before it is touched.
        if (tutorial != seen || (tutorial && tutorial->getCurrentStep() != seenStep)) {
            seen = tutorial;
            seenStep = tutorial ? tutorial->getCurrentStep() : -1;
            tutorialFrames = 0;
        }
        const bool flying = layer->isShotInFlight();
        if (tutorial && !tutorial->isClosing() && !flying) {
            // Frames count only while the tutorial is open and no shot flies. Setting the count
            // back after the touch gives another try two seconds later if the step stays.
            if (++tutorialFrames >= kTutorialReadFrames) {
                tutorialFrames = 0;
                const pw::Rect& area = tutorial->getTouchArea();
                UiSession::touch(area.getMidX(), area.getMidY());
            }
        } else if (!tutorial && next < shots.size() && layer->acceptsShot()) {
            pw::Vec2 at;
            if (!shotPoint(layer, shots[next], at)) {
                error = "shot " + std::to_string(next + 1) + " of the list has nothing to touch";
                return false;
            }
            // Moves on before the touch, so each entry is tried once. Swaps and props use up an
            // entry just as shots do, and each waits until the layer accepts a shot.
            ++next;
            UiSession::touch(at.x, at.y);
        } else if (!tutorial && next >= shots.size() && !flying && layer->acceptsShot()) {
            // The loop ends only after 90 quiet frames, which leaves time for an ending or a
            // tutorial to appear after the last shot.
            if (++idle >= kSettleFrames) break;
        }
        // A flying shot or a busy layer breaks the quiet spell, so the 90 frames are counted from
        // the start again.
        if (flying || !layer->acceptsShot()) idle = 0;
        session.runFrames(1);
    }
    // The level's own ending plays out: its win sequence up to the finish popup.
    session.runUntil([] {
        GameLayer* layer = playScreen();
        return !layer || finishShown() || layer->isReviveOffered() ||
               (!layer->isShotInFlight() && layer->acceptsShot());
    });
    // Winning, losing and running out of shots all count as success; the step reports only that
    // the list could be played.
    return true;
}

bool runTap(UiSession& session, const std::string& arg, std::string& error) {
    pw::ui::Widget* target = nullptr;
    int level = 0;
    // A malformed "level@" argument was refused by the check, so what fails to parse here is a
    // widget name.
    if (parseLevelNumber(arg, level)) {
        kvLevelMapView* map = kvMainControl::getLevelMap();
        if (!map) {
            error =
                "there is no level map on the screen (the scene is " + UiSession::sceneName() + ")";
            return false;
        }
        // Buttons are indexed from 0, so level@12 asks for button 11.
        target = map->getLevelButton(level - 1);
        if (!target) {
            error = "the level map has no button for level " + std::to_string(level);
            return false;
        }
        // Unlike a named widget, a level button is not waited for: it must take a touch at its
        // centre now, or the step fails with a hint to scroll.
        if (!target->acceptsTouchAt(target->convertToWorldSpace(pw::Vec2(
                target->getContentSize().width / 2, target->getContentSize().height / 2)))) {
            error = "level " + std::to_string(level) +
                    "'s button takes no touch where it is now (scroll the map with drag)";
            return false;
        }
    } else {
        // The condition stores what it finds in `target`, so the widget from the last search is
        // still at hand after the wait, or null after two seconds without one.
        session.runUntil([&] { return (target = UiSession::findTouchable(arg)) != nullptr; },
                         kTapWaitFrames);
        if (!target) {
            error = "no visible, touchable widget named " + arg + "; visible: " + visibleList();
            return false;
        }
    }
    pw::Size size = target->getContentSize();
    pw::Vec2 centre = target->convertToWorldSpace(pw::Vec2(size.width / 2, size.height / 2));
    UiSession::touch(centre.x, centre.y);
    return settle(session);
}

const std::vector<UiStepKind>& buildKinds() {
    // Built once, on the first call, and never changed, so the `kind` pointers that parseUiScript
    // stores in its steps stay valid.
    static const std::vector<UiStepKind> kinds = {
        {"tap", "tap:NAME, tap:PARENT/NAME or tap:level@N", true,
         [](const std::string& arg, std::string& error) {
             int level = 0;
             if (arg.rfind("level@", 0) == 0 && !parseLevelNumber(arg, level)) {
                 error = "takes level@N with a level number from 1";
                 return false;
             }
             // Allows a single slash with a name on both sides: "A/B" passes, while "/B", "A/" and
             // "A/B/C" do not.
             size_t slash = arg.find('/');
             if (arg.empty() || arg.front() == '/' || arg.back() == '/' ||
                 (slash != std::string::npos && arg.find('/', slash + 1) != std::string::npos)) {
                 error = "takes a widget name, PARENT/NAME or level@N";
                 return false;
             }
             return true;
         },
         runTap},
        {"touch", "touch:X,Y", true,
         [](const std::string& arg, std::string& error) {
             return checkPoints(arg, 2, "X,Y", error);
         },
         [](UiSession& session, const std::string& arg, std::string&) {
             std::vector<float> p;
             parsePoints(arg, 2, p);
             UiSession::touch(p[0], p[1]);
             return settle(session);
         }},
        {"drag", "drag:X1,Y1,X2,Y2", true,
         [](const std::string& arg, std::string& error) {
             return checkPoints(arg, 4, "X1,Y1,X2,Y2", error);
         },
         [](UiSession& session, const std::string& arg, std::string&) {
             std::vector<float> p;
             parsePoints(arg, 4, p);
             session.drag(p[0], p[1], p[2], p[3]);
             return settle(session);
         }},
        {"back", "back", false, nullptr,
         [](UiSession& session, const std::string&, std::string&) {
             // Press and release are both sent before the next frame, as one complete key stroke.
             pw::Director::getInstance()->handleKey(pw::KeyCode::KEY_BACK, true);
             pw::Director::getInstance()->handleKey(pw::KeyCode::KEY_BACK, false);
             return settle(session);
         }},
        {"wait", "wait:SECONDS", true,
         [](const std::string& arg, std::string& error) {
             double s = 0;
             if (parseDecimal(arg, s) && s >= 0 && s <= kMaxWaitSeconds) return true;
             error = "takes seconds from 0 to 3600";
             return false;
         },
         [](UiSession& session, const std::string& arg, std::string&) {
             double s = 0;
             parseDecimal(arg, s);
             // Rounded to the nearest frame: 0.5 s runs 30 frames, 0.01 s runs 1, and 0.005 s runs
             // none.
             session.runFrames(std::lround(s * UiSession::kFramesPerSecond));
             return true;
         }},
        {"clock", "clock:+SECONDS or clock:-SECONDS", true,
         [](const std::string& arg, std::string& error) {
             double s = 0;
             // The sign is required, so that a bare number cannot be taken for a time of day.
             // Whole seconds make the later cast to an integer exact.
             if ((arg[0] == '+' || arg[0] == '-') && parseDecimal(arg, s) && s == std::floor(s) &&
                 std::fabs(s) <= kMaxClockMove)
                 return true;
             error = "takes +SECONDS or -SECONDS, whole seconds up to ten years";
             return false;
         },
         [](UiSession& session, const std::string& arg, std::string&) {
             double s = 0;
             parseDecimal(arg, s);
             session.moveClock(static_cast<int64_t>(s));
             return true;
         }},
        {"until", "until:scene=loading|start|map|play or until:popup=TAG", true,
         [](const std::string& arg, std::string& error) {
             if (arg == "scene=loading" || arg == "scene=start" || arg == "scene=map" ||
                 arg == "scene=play")
                 return true;
             // Names are resolved here too, so a misspelt popup fails before the run and not after
             // a 30 s wait.
             if (arg.rfind("popup=", 0) == 0 && UiSession::popupTag(arg.substr(6)) >= 0)
                 return true;
             error = "takes scene=loading|start|map|play or popup=TAG (a popup's tag or name)";
             return false;
         },
         [](UiSession& session, const std::string& arg, std::string& error) {
             std::function<bool()> holds;
             if (arg.rfind("scene=", 0) == 0) {
                 std::string want = arg.substr(6);
                 // Captured by value, because `want` ends with this branch while `holds` is called
                 // after it.
                 holds = [want] { return UiSession::sceneName() == want; };
             } else {
                 int tag = UiSession::popupTag(arg.substr(6));
                 holds = [tag] {
                     for (const UiSession::Popup& p : UiSession::popups())
                         if (p.tag == tag) return true;
                     return false;
                 };
             }
             if (session.runUntil(holds)) return true;
             error = "it did not hold within 30 s (the scene is " + UiSession::sceneName() + ")";
             return false;
         }},
        {"shoot", "shoot:ANGLE", true,
         [](const std::string& arg, std::string& error) {
             double a = 0;
             if (parseDecimal(arg, a) && a >= 30 && a <= 150) return true;
             error = "takes an angle from 30 to 150 degrees (90 is straight up)";
             return false;
         },
         [](UiSession& session, const std::string& arg, std::string& error) {
             double angle = 0;
             parseDecimal(arg, angle);
             GameLayer* layer = readyToShoot(session, error);
             if (!layer) return false;
             pw::Vec2 gun = layer->getGunPosition();
             double radians = angle * kPi / 180;
             pw::Vec2 aim(gun.x + kAimReach * static_cast<float>(std::cos(radians)),
                          gun.y + kAimReach * static_cast<float>(std::sin(radians)));
             if (!touchForShot(aim, error)) return false;
             // A shot may already be in flight after the touch; otherwise one frame is given for
             // it to leave before the step is called a failure.
             if (!layer->isShotInFlight()) session.runFrames(1);
             if (!layer->isShotInFlight()) {
                 error = "the play screen took the touch but fired nothing";
                 return false;
             }
             letShotSettle(session);
             return true;
         }},
        {"shot", "shot:swap", true,
         [](const std::string& arg, std::string& error) {
             if (arg == "swap") return true;
             error = "takes swap";
             return false;
         },
         [](UiSession& session, const std::string&, std::string& error) {
             if (!readyToShoot(session, error)) return false;
             pw::ui::Widget* swap = UiSession::findTouchable("swapBtn");
             if (!swap) {
                 error = "the launcher cannot swap now; visible: " + visibleList();
                 return false;
             }
             pw::Size size = swap->getContentSize();
             pw::Vec2 c = swap->convertToWorldSpace(pw::Vec2(size.width / 2, size.height / 2));
             if (!touchForShot(c, error)) return false;
             session.runFrames(1);
             letShotSettle(session);
             return true;
         }},
        {"play", "play:LIST", true,
         [](const std::string& arg, std::string& error) {
             std::vector<SimShot> shots;
             if (arg.empty()) {
                 error = "takes a list of shots as pipwick sim --shots does";
                 return false;
             }
             return parseShotList(arg, shots, error);
         },
         runPlay},
        {"screenshot", "screenshot:FILE.png", true,
         [](const std::string& arg, std::string& error) {
             if (arg.size() > 4 && arg.compare(arg.size() - 4, 4, ".png") == 0) return true;
             error = "takes a file name ending in .png";
             return false;
         },
         [](UiSession&, const std::string& arg, std::string& error) {
             pw::Director* director = pw::Director::getInstance();
             auto renderer = std::make_unique<pw::SoftwareRenderer>();
             pw::SoftwareRenderer* picture = renderer.get();
             // The renderer is handed to the director, so a plain pointer is kept for saving. The
             // picture must be saved before the renderer is taken off again below.
             director->setRenderer(std::move(renderer));
             director->drawScene();
             bool saved = picture->saveFrame(arg);
             director->setRenderer(nullptr);
             if (!saved) error = "cannot write " + arg;
             return saved;
         }},
    };
    return kinds;
}

}  // namespace

const std::vector<UiStepKind>& uiStepKinds() {
    return buildKinds();
}

bool parseUiScript(const std::string& script, std::vector<UiStep>& steps, std::string& error) {
    steps.clear();
    std::stringstream in(script);
    std::string text;
    int index = 0;
    while (std::getline(in, text, ';')) {
        size_t a = text.find_first_not_of(" \t\n");
        // Blank pieces are skipped before counting, so in "back;;wait:2" the wait is step 2 in
        // messages.
        if (a == std::string::npos) continue;
        text = text.substr(a, text.find_last_not_of(" \t\n") - a + 1);
        ++index;
        // Only the first colon splits the step; later ones stay in the argument. A ';' always ends
        // a step, so no argument can contain one.
        size_t colon = text.find(':');
        std::string word = text.substr(0, colon);
        std::string arg = colon == std::string::npos ? "" : text.substr(colon + 1);
        const UiStepKind* kind = nullptr;
        for (const UiStepKind& k : uiStepKinds())
            if (word == k.name) kind = &k;
        std::string where = "step " + std::to_string(index) + " '" + text + "'";
        if (!kind) {
            error = where + ": no such step";
            return false;
        }
        // True when the colon and the table disagree: "tap" lacks one and "back:" has one too
        // many. The second test catches "tap:", which has a colon but nothing after it.
        if (kind->takesArgument == (colon == std::string::npos) ||
            (kind->takesArgument && arg.empty())) {
            error = where + ": is written " + kind->form;
            return false;
        }
        std::string problem;
        if (kind->check && !kind->check(arg, problem)) {
            error = where + ": " + kind->name + " " + problem;
            return false;
        }
        steps.push_back({text, kind, arg});
    }
    if (steps.empty()) error = "the script has no steps";
    return !steps.empty();
}

}  // namespace pipwick
