// The desktop game: the window, the frame loop, screenshots, and shutting down.
#include "hosts/desktop/DesktopApp.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrame.h"
#include "game/app/ColourSymbols.h"
#include "game/app/kvMainControl.h"
#include "game/app/kvPopupLayer.h"
#include "game/bridge/qzGameDesktopHost.h"
#include "game/main/GameApp.h"
#include "hosts/desktop/DesktopEvents.h"
#include "hosts/desktop/DesktopPaths.h"
#include "hosts/desktop/SceneRefit.h"
#include "hosts/desktop/SdlAudioBackend.h"
#include "hosts/desktop/SdlRenderer.h"
#include "hosts/headless/GameBoot.h"

namespace {

// A rewarded video "plays" this long before it reports.
constexpr std::chrono::milliseconds kVideoLength(2000);
// A longer gap (a stall, a dragged window) is taken as this much: the game never jumps.
constexpr double kMaxStep = 0.1;
// The loading screen takes a few frames a sprite sheet; this is far beyond any list.
constexpr int kMaxLoadingFrames = 6000;

int fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "pipwick-desktop: %s: %s\n", what, detail.c_str());
    return 1;
}

// One window and the game running in it.
class DesktopGame {
public:
    DesktopGame(SDL_Window* window, SDL_Renderer* renderer, const DesktopOptions& options)
        : window_(window), renderer_(renderer), options_(options) {}

    int run();

private:
    void updateWindowSize();
    void frameSizeChanged();
    bool frame(double dt);
    bool saveScreenshot(const std::string& path);
    void setIcon();
    void switchFullscreen();

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    const DesktopOptions& options_;
    DesktopEvents events_;
    SdlRenderer* drawer_ = nullptr;
    std::string writable_;
    bool levelPending_ = false;
    bool screenshotAsked_ = false;
    bool iconSet_ = false;
    int framesDone_ = 0;
    int loadingFrames_ = 0;
    int framesRun_ = 0;
    int exitCode_ = 0;
};

void DesktopGame::updateWindowSize() {
    int w = 0, h = 0, pw_ = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetRendererOutputSize(renderer_, &pw_, &ph);
    events_.setWindowSize(w, h, pw_, ph);
}

void DesktopGame::frameSizeChanged() {
    updateWindowSize();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) return;
    pw::Size now = pw::Director::getInstance()->getFrameSize();
    if (now.width == w && now.height == h) return;
    refitToFrame(static_cast<float>(w), static_cast<float>(h));
}

// F11: the whole desktop, or back to the window; the size change that follows refits.
void DesktopGame::switchFullscreen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        fail("cannot switch fullscreen", SDL_GetError());
        return;
    }
    frameSizeChanged();
}

bool DesktopGame::saveScreenshot(const std::string& path) {
    pw::Texture2D* shot = drawer_->readFrame();
    if (!shot || !shot->savePNG(path)) {
        fail("cannot write the screenshot", path);
        return false;
    }
    std::printf("%s\n", path.c_str());
    std::fflush(stdout);
    return true;
}

// The window's icon is a bubble of the game, once the loading screen has brought the
// pictures in.
void DesktopGame::setIcon() {
    pw::SpriteFrame* frame =
        pw::SpriteFrameCache::getInstance()->getSpriteFrameByName("bubble_3.png");
    if (!frame || !frame->getTexture()) return;
    iconSet_ = true;
    const pw::Texture2D& t = *frame->getTexture();
    const pw::Rect& r = frame->getRect();
    int x0 = static_cast<int>(r.getMinX()), y0 = static_cast<int>(r.getMinY());
    int w = static_cast<int>(r.size.width), h = static_cast<int>(r.size.height);
    if (w <= 0 || h <= 0 || x0 < 0 || y0 < 0 || x0 + w > t.getWidth() || y0 + h > t.getHeight())
        return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    for (int y = 0; y < h; ++y) {
        std::memcpy(static_cast<Uint8*>(icon->pixels) + y * icon->pitch,
                    &t.getPixels()[(static_cast<size_t>(y0 + y) * t.getWidth() + x0) * 4],
                    static_cast<size_t>(w) * 4);
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

// One frame: the game's step, drawn into the window. False when the run is over.
bool DesktopGame::frame(double dt) {
    pw::Director* director = pw::Director::getInstance();
    director->mainLoop(static_cast<float>(dt));
    ++framesRun_;
    if (!levelPending_) ++framesDone_;  // with a level to open, frames count from there
    if (!iconSet_) setIcon();
    if (levelPending_ && ++loadingFrames_ > kMaxLoadingFrames) {
        fail("cannot open the level", "the loading screen did not finish");
        exitCode_ = 1;
        return false;
    }
    if (levelPending_ && director->getRunningSceneChildByTag(PopupTag::kStartLayer)) {
        levelPending_ = false;
        std::string error;
        if (!pipwick::enterLevel(options_.level, error)) {
            fail("cannot open the level", error);
            exitCode_ = 1;
            return false;
        }
    }
    bool last = options_.frames > 0 && framesDone_ >= options_.frames;
    if (last && !options_.screenshot.empty() && !saveScreenshot(options_.screenshot)) {
        exitCode_ = 1;
    }
    if (screenshotAsked_) {
        screenshotAsked_ = false;
        char name[64];
        std::time_t now = std::time(nullptr);
        std::strftime(name, sizeof name, "screenshot-%Y%m%d-%H%M%S.png", std::localtime(&now));
        saveScreenshot(writable_ + name);
    }
    SDL_RenderPresent(renderer_);
    return !last && !director->isEndRequested();
}

int DesktopGame::run() {
    std::string error;
    writable_ = desktopWritableDir(error);
    if (writable_.empty()) return fail("no folder for saved games", error);
    if (options_.searchPaths.empty()) {
        return fail("no resources", "no res/ folder found; give one with --res DIR");
    }
    pw::FileUtils* files = pw::FileUtils::getInstance();
    files->setWritablePath(writable_);
    files->setSearchPaths(options_.searchPaths);
    files->setOverlayPath(options_.overlay);

    pw::AudioEngine::getInstance()->setBackend(std::make_unique<SdlAudioBackend>());
    qzGameDesktopHost host(writable_, kVideoLength, [] {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    qzGameHost::setInstance(&host);

    pw::Director* director = pw::Director::getInstance();
    auto drawer = std::make_unique<SdlRenderer>(renderer_);
    drawer_ = drawer.get();
    director->setRenderer(std::move(drawer));
    updateWindowSize();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    director->setFrameSize(static_cast<float>(w), static_cast<float>(h));
    director->setCurrentLanguage(options_.language);
    if (options_.colourSymbols) ColourSymbols::overrideForThisRun(true);
    GameApp::applicationDidFinishLaunching();
    levelPending_ = options_.level > 0;

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    bool running = true;
    auto take = [&](const SDL_Event& e) {
        switch (events_.handle(e)) {
            case DesktopEvents::Outcome::QUIT:
                running = false;
                break;
            case DesktopEvents::Outcome::RESIZED:
                frameSizeChanged();
                break;
            case DesktopEvents::Outcome::SCREENSHOT:
                screenshotAsked_ = true;
                break;
            case DesktopEvents::Outcome::FULLSCREEN:
                switchFullscreen();
                break;
            case DesktopEvents::Outcome::NONE:
                break;
        }
    };
    while (running) {
        SDL_Event e;
        if (events_.inBackground()) {
            // Nothing runs in the background: wait for the window to come back.
            if (SDL_WaitEventTimeout(&e, 200)) take(e);
            last = Clock::now();
        }
        if (options_.beforeFrame) options_.beforeFrame(window_, framesRun_);
        while (running && SDL_PollEvent(&e))
            take(e);
        if (!running || events_.inBackground()) continue;

        auto start = Clock::now();
        double interval = director->getAnimationInterval();
        double dt = options_.frames > 0
                        ? interval
                        : std::min(kMaxStep, std::chrono::duration<double>(start - last).count());
        last = start;
        events_.update(dt);
        if (!frame(dt)) break;
        // Vsync paces the loop where the display has it; the rest of the interval is waited
        // out here (no vsync, or a display faster than the game's rate).
        double spent = std::chrono::duration<double>(Clock::now() - start).count();
        if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000));
    }

    events_.cancelTouch();
    GameUnit();
    ColourSymbols::clearOverride();
    director->reset();
    director->setRenderer(nullptr);
    qzGameHost::setInstance(nullptr);
    pw::AudioEngine::getInstance()->setBackend(std::make_unique<pw::RecordingAudioBackend>());
    pw::UserDefault::destroyInstance();
    pw::FileUtils::destroyInstance();
    return exitCode_;
}

// The window's size at start: as asked, made smaller (same shape) when the screen cannot
// hold it.
void fitToDisplay(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    double room = std::min(1.0, std::min(usable.w * 0.95 / width, usable.h * 0.9 / height));
    width = std::max(120, static_cast<int>(width * room));
    height = std::max(200, static_cast<int>(height * room));
}

// Without a display SDL may fall back to a driver that draws where no one sees it; that
// counts as a display only when it was asked for by name (SDL_VIDEODRIVER).
bool onADisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    std::string name = driver;
    if (name != "offscreen" && name != "dummy") return true;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked && name == asked;
}

SDL_Renderer* createRenderer(SDL_Window* window) {
    return SDL_CreateRenderer(
        window, -1,
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
}

}  // namespace

int runDesktop(const DesktopOptions& options) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Leaving the window while the button is down must be seen: no capture of the mouse.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        fail("no display", SDL_GetError());
        return kNoWindow;
    }
    // The picture the GPU draws into: 8 bits each of red, green, blue and alpha, a 24-bit
    // depth and an 8-bit stencil buffer.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    if (!onADisplay()) {
        SDL_Quit();
        fail("no display", "no window can be shown here");
        return kNoWindow;
    }
    // Game pads are a bonus: without the subsystem the game plays on with keys and mouse.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "pipwick-desktop: no game pads: %s\n", SDL_GetError());
    }
    int width = options.width, height = options.height;
    fitToDisplay(width, height);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow("Pipwick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, flags);
    if (!window) {
        std::string why = SDL_GetError();
        SDL_Quit();
        fail("cannot open a window", why);
        return kNoWindow;
    }
    SDL_SetWindowMinimumSize(window, 120, 200);
    SDL_Renderer* renderer = createRenderer(window);
    if (!renderer) {
        // The display has no such picture format: whatever the GPU offers.
        SDL_GL_ResetAttributes();
        renderer = createRenderer(window);
    }
    if (!renderer) {
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    int code;
    if (!renderer) {
        code = fail("cannot draw into the window", SDL_GetError());
    } else {
        code = DesktopGame(window, renderer, options).run();
        SDL_DestroyRenderer(renderer);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}
