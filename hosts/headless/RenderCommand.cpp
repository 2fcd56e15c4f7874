// pipwick render --screen NAME|--level N [--seed S] [--res DIR] [--frames F] [--out FILE.png]
//                [--size WxH] [--lang en|fr] [--data DIR] [--now EPOCH] [--colour-symbols]:
// boots the game headless, goes to a screen or into a level, lets F frames pass once it is
// there and writes what the last one shows as a PNG file.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/kvMainControl.h"
#include "game/app/kvPopupLayer.h"
#include "game/screens/kvFinishLayer.h"
#include "hosts/headless/CommandLine.h"
#include "hosts/headless/Commands.h"
#include "hosts/headless/GameBoot.h"

namespace pipwick {

namespace {

// Used when --frames is absent; an explicit --frames 0 is valid and is kept as 0.
constexpr int kDefaultFrames = 60;
constexpr long kMaxFrames = 100000;
constexpr int kMaxSide = 8192;
// The loading screen takes a few frames per sprite sheet; this is far beyond any list.
constexpr int kLoadingFrames = 6000;

// Names without their dashes, checked before anything is parsed. A new option has to be added here
// or renderCommand turns it away as unknown; one that takes no value has to go into kFlags as
// well.
const std::vector<std::string> kOptions = {"screen", "level", "seed", "res", "frames",        "out",
                                           "size",   "lang",  "data", "now", "colour-symbols"};
const std::vector<std::string> kFlags = {"colour-symbols"};

// One row of the screen table. The name is matched against --screen and also goes into the default
// file name, while the description only appears in the error for a screen that did not open. An
// empty open marks the screen that is already up while loading runs, so renderCommand then skips
// both the loading wait and the opening step.
struct Screen {
    const char* name;
    const char* what;
    // Opens the screen once the start screen runs; false when the game cannot show it.
    std::function<bool()> open;
};

// Looked up at each call, because the openers in the table run long after the table is built and
// need the scene that is up at that moment.
pw::Scene* runningScene() {
    return pw::Director::getInstance()->getRunningScene();
}

// A finish popup with the result of the first level, won with 2 stars or lost.
bool openFinish(bool won) {
    // The cast gives null both for a missing layer and for one of another type, so either case is
    // reported as a screen the game cannot show.
    auto* popup = dynamic_cast<kvFinishLayer*>(kvMainControl::getInst()->addFinishLayer());
    if (!popup) return false;
    popup->setData(won, 0, won ? 2480 : 730, won ? 2 : 0, false);
    return true;
}

// The table is built on the first call and never changes afterwards, so renderCommand can hold a
// pointer to one of its rows.
const std::vector<Screen>& screens() {
    static const std::vector<Screen> table = {
        {"loading", "the loading screen", nullptr},
        {"start", "the start screen", [] { return true; }},
        {"map", "the level map",
         [] { return kvMainControl::getInst()->toChooseScene(false, false) != nullptr; }},
        {"shop", "the shop over the start screen",
         [] { return kvMainControl::getInst()->addShopLayer(0) != nullptr; }},
        {"stamina", "the stamina popup over the start screen",
         [] { return kvMainControl::getInst()->addBuyTiliUI(runningScene(), 0) != nullptr; }},
        {"daily", "the daily reward over the start screen",
         [] { return kvMainControl::getInst()->addDailyRewardUI(runningScene(), 0) != nullptr; }},
        {"wheel", "the lucky wheel over the start screen",
         [] { return kvMainControl::getInst()->addLuckyWheelUI() != nullptr; }},
        {"gift", "the starter gift pack popup over the start screen",
         [] { return kvMainControl::getInst()->addGiftLayer(0, 0, 0) != nullptr; }},
        {"buyprop", "the prop purchase popup (first prop) over the start screen",
         [] { return kvMainControl::getInst()->addBuyPropUI(0) != nullptr; }},
        {"levelstart", "the level start popup over the start screen",
         [] { return kvMainControl::getInst()->addStartGameLayer(runningScene(), 0) != nullptr; }},
        {"pause", "the pause popup over the start screen",
         [] { return kvMainControl::getInst()->addPauseLayer() != nullptr; }},
        {"finish", "the finish popup of a won first level over the start screen",
         [] { return openFinish(true); }},
        {"finish-lost", "the finish popup of a lost first level over the start screen",
         [] { return openFinish(false); }},
    };
    return table;
}

// Lists the names in table order after the problem, as in "(screens: loading, start, map, ...)",
// so a new row shows up in the message by itself.
int usage(const std::string& problem) {
    std::string names;
    for (const Screen& s : screens())
        names += std::string(names.empty() ? "" : ", ") + s.name;
    return usageError("render", problem + " (screens: " + names + ")");
}

// For failures after the command line has been accepted: one line on stderr and exit code 1,
// without the list of screens.
int cannot(const std::string& problem) {
    std::fprintf(stderr, "pipwick render: %s\n", problem.c_str());
    return 1;
}

// "WxH" with both sides in 1..kMaxSide.
bool parseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    // Both sides need text: "x800" fails because x is 0, and "480x" because nothing follows the x.
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    // Digits only, apart from the first x. This turns away signs and spaces, and also "480x800x2",
    // whose second x is no digit.
    for (size_t i = 0; i < text.size(); ++i) {
        if (i != x && (text[i] < '0' || text[i] > '9')) return false;
    }
    // Five digits at most per side keep atoi within int: 99999 still converts and is then refused
    // by the range check below.
    if (x > 5 || text.size() - x - 1 > 5) return false;
    w = std::atoi(text.substr(0, x).c_str());
    h = std::atoi(text.substr(x + 1).c_str());
    // The sides are already written when the range check fails, so a caller must not use them
    // after false.
    return w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide;
}

}  // namespace

int renderCommand(const std::vector<std::string>& args) {
    std::string unknown = CommandLine::unknownOption(args, kOptions);
    if (!unknown.empty()) return usage("unknown option --" + unknown);
    std::string error;
    auto cl = CommandLine::parse(args, kFlags, error);
    if (!cl) return usage(error);
    if (!cl->positional().empty()) return usage("unexpected argument " + cl->positional()[0]);
    // Equal means both or neither were given. Past this line exactly one of them is present, and
    // the code below relies on that.
    if (cl->has("screen") == cl->has("level")) return usage("give either --screen or --level");

    bool ok = true;
    std::optional<long> level = cl->getInt("level", ok);
    // A failed read returns at once, so the same ok flag is still true for the next getInt.
    if (!ok || (level && *level < 1)) return usage("--level takes a level number from 1");
    unsigned seed = 1;
    if (!cl->getSeed(seed, error)) return usage(error);
    std::optional<long> frames = cl->getInt("frames", ok);
    if (!ok || (frames && (*frames < 0 || *frames > kMaxFrames))) {
        return usage("--frames takes a number from 0 to " + std::to_string(kMaxFrames));
    }
    int width = 480, height = 800;
    if (cl->has("size") && !parseSize(cl->get("size"), width, height)) {
        return usage("--size takes WxH, each side from 1 to " + std::to_string(kMaxSide));
    }
    // Null from here on means that a level was asked for.
    const Screen* screen = nullptr;
    if (cl->has("screen")) {
        for (const Screen& s : screens()) {
            if (cl->get("screen") == s.name) screen = &s;
        }
        if (!screen) return usage("no screen named '" + cl->get("screen") + "'");
    }
    std::string out = cl->get("out");
    // Without a name the shop goes to pipwick-shop.png and level 7 to pipwick-level-7.png. Reading
    // *level is valid here because no screen means --level was given.
    if (out.empty()) {
        out = screen ? std::string("pipwick-") + screen->name + ".png"
                     : "pipwick-level-" + std::to_string(*level) + ".png";
    }

    HeadlessGame::Options options;
    if (!cl->getLanguage(options.language, error)) return usage(error);
    std::optional<long> now = cl->getInt("now", ok);
    if (!ok || (now && (*now < 0 || *now > 2000000000L)))
        return usage("--now takes seconds since the epoch, from 0 to 2000000000");
    if (now) options.clock = *now;
    if (cl->has("data") && cl->get("data").empty()) return usage("--data needs a folder");
    options.stateDir = cl->get("data");
    options.seed = seed;
    options.setResources(cl->get("res"));
    options.frameWidth = static_cast<float>(width);
    options.frameHeight = static_cast<float>(height);
    options.colourSymbols = cl->has("colour-symbols");
    // The boot comes after the last argument check, so a mistyped command line fails before any
    // game is started.
    HeadlessGame game(options);
    if (!game.booted()) return cannot(game.error());

    // For "loading" this whole block is skipped and the frames below pass on the loading screen
    // itself. For "start" the opener does nothing, since finishing the loading is enough.
    if (!screen || screen->open) {
        if (!finishLoading(kLoadingFrames)) return cannot("the loading screen did not finish");
        if (screen && !screen->open())
            return cannot("the game cannot show " + std::string(screen->what) + " yet");
        // The level plays from S, as in sim.
        if (level && !enterLevel(static_cast<int>(*level), error, seed)) return cannot(error);
    }
    pw::Director* director = pw::Director::getInstance();
    // The change of scene gets a frame of its own, so F counts frames of the new scene and
    // --frames 0 still shows it rather than the one before.
    if (director->getNextScene()) game.step(1);  // the frame that brings the new scene in
    game.step(frames ? static_cast<int>(*frames) : kDefaultFrames);

    auto renderer = std::make_unique<pw::SoftwareRenderer>();
    // The director takes ownership in the move below, so this plain pointer is kept to reach the
    // picture afterwards.
    pw::SoftwareRenderer* picture = renderer.get();
    director->setRenderer(std::move(renderer));
    // The renderer was only just installed, so the picture needs this draw; the frames stepped
    // above did not go through it.
    director->drawScene();
    if (!picture->saveFrame(out)) return cannot("cannot write " + out);
    // The path is printed only once the file is written, and errors go to stderr, so a script can
    // take stdout as the file name.
    std::printf("%s\n", out.c_str());
    return 0;
}

}  // namespace pipwick
