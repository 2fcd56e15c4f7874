// pipwick-desktop [--level N] [--res DIR] [--size WxH] [--lang en|fr] [--fullscreen]
//                 [--colour-symbols] [--frames N [--screenshot FILE.png]] [--verbose]
//                 [--help] [--version]

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/DeviceLanguage.h"
#include "hosts/desktop/DesktopApp.h"
#include "hosts/headless/CommandLine.h"
#include "hosts/headless/GameBoot.h"
#include "hosts/headless/Version.h"

namespace {

// Adjacent literals join into one string, so a line ends where a piece has its own newline. --help
// prints this to stdout, usage() to stderr.
const char* const kUsage =
    "usage: pipwick-desktop [--level N] [--res DIR] [--size WxH] [--lang en|fr] "
    "[--fullscreen] [--colour-symbols] [--frames N [--screenshot FILE.png]] [--verbose] "
    "[--help] [--version]\n"
    "  (without --level the game opens on its start screen)\n"
    "  --level N        start straight into level N (1 is the first)\n"
    "  --res DIR        the folder holding res/: its files win over the build's (the generated\n"
    "                   art and the pack still come from the build)\n"
    "  --size WxH       the window's size at start (default 480x800)\n"
    "  --lang en|fr     the game's language (default: from LC_ALL, LC_MESSAGES or LANG)\n"
    "  --fullscreen     start on the whole desktop (F11 switches back)\n"
    "  --colour-symbols symbols on the bubble colours for this run (the stored choice stays)\n"
    "  --frames N       quit after N frames (of the level with --level), at a fixed 1/60 s\n"
    "  --screenshot F   with --frames: write the last frame to F\n"
    "  --verbose        show the game's progress and the host bridge's lines on stderr\n"
    "                   (PIPWICK_LOG=info or debug does the same); warnings always show\n"
    "  --help           this text\n"
    "  --version        the version of the game\n"
    "keys: Left/Right turn the aim (Shift: 5 degrees), Up centres it, Space or Enter fires, "
    "Tab swaps, P pauses; in a popup Tab and the arrows move the focus and Enter presses; "
    "Escape or Backspace is the back key; F11 switches fullscreen; F12 writes a screenshot "
    "to the saved-game folder\n"
    "game pad: left stick or D-pad aims, A fires, X swaps, Start pauses, B is the back key\n"
    "exit codes: 0 after a clean quit, 1 when the game cannot run, 2 for a bad command line, "
    "3 without a display\n";

// Returns 2 so that main can write return usage(...) and end with the exit code the help text
// gives for a bad command line.
int usage(const std::string& problem) {
    std::fprintf(stderr, "pipwick-desktop: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

// "WxH", each side at most five digits (so that reading it cannot overflow).
bool parseSize(const std::string& text, int& w, int& h) {
    // The position of the x is also the length of the width. For 480x800 it is 3, and the height
    // has 7 - 3 - 1 = 3 characters; x800 and 480x fail because one side is empty. The character
    // test lets x through, so the search for a second one is what refuses 1x2x3.
    size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x > 5 || x + 1 >= text.size() ||
        text.size() - x - 1 > 5 || text.find_first_not_of("0123456789x") != std::string::npos ||
        text.find('x', x + 1) != std::string::npos) {
        return false;
    }
    w = std::stoi(text.substr(0, x));
    h = std::stoi(text.substr(x + 1));
    // The range is tested after both sides are stored, so w and h change even when the answer is
    // false: 99999x300 writes 99999 and then fails. The caller must not use them after false.
    return w >= 120 && h >= 200 && w <= 8192 && h <= 8192;
}

}  // namespace

// The line is checked in stages: a scan for help, version and unknown names, then
// CommandLine::parse, then the values one by one; runDesktop starts after the last of them. A new
// option needs its name in the list inside the scan, and in the flag list given to parse when it
// takes no value.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            std::printf("%s", kUsage);
            return 0;
        }
        if (a == "--version") {
            std::printf("%s\n", pipwick::versionLine("pipwick-desktop").c_str());
            return 0;
        }
        if (a.rfind("--", 0) != 0) continue;
        // Without an equals sign find gives npos, and npos - 2 is still far beyond the end, so
        // substr takes the rest. --level=3 gives 7 - 2 = 5 characters, level.
        std::string name = a.substr(2, a.find('=') - 2);
        if (name != "level" && name != "res" && name != "size" && name != "frames" &&
            name != "screenshot" && name != "lang" && name != "verbose" && name != "fullscreen" &&
            name != "colour-symbols") {
            return usage("unknown option " + a);
        }
    }
    std::string error;
    auto cl = pipwick::CommandLine::parse(args, {"verbose", "fullscreen", "colour-symbols"}, error);
    if (!cl) return usage(error);
    if (!cl->positional().empty()) return usage("unexpected argument " + cl->positional()[0]);

    DesktopOptions options;
    bool ok = true;
    // getInt reports absence as an empty optional with ok true, and bad text with ok false, so
    // both are tested: leaving --level out is fine, --level abc and --level 0 are refused.
    auto level = cl->getInt("level", ok);
    if (!ok || (level && (*level < 1 || *level > 100000)))
        return usage("--level takes a number from 1");
    auto frames = cl->getInt("frames", ok);
    if (!ok || (frames && (*frames < 1 || *frames > 10000000))) {
        return usage("--frames takes a number from 1");
    }
    if (cl->has("size") && !parseSize(cl->get("size"), options.width, options.height)) {
        return usage("--size takes WxH, at least 120x200");
    }
    if (cl->has("screenshot") && !frames) return usage("--screenshot needs --frames");
    // 0 stands for an option that was not given; the range checks have refused a typed 0, so the
    // two cannot be confused.
    options.level = level ? static_cast<int>(*level) : 0;
    options.frames = frames ? static_cast<int>(*frames) : 0;
    options.screenshot = cl->get("screenshot");
    options.fullscreen = cl->has("fullscreen");
    options.colourSymbols = cl->has("colour-symbols");
    options.language = pw::languageFromEnvironment();
    if (cl->has("lang")) {
        auto language = pw::languageFromOption(cl->get("lang"));
        if (!language) return usage("--lang takes en or fr");
        options.language = *language;
    }
    if (cl->has("res") && !pipwick::checkResourceFolder(cl->get("res"), error)) return usage(error);
    if (cl->has("verbose")) pw::setLogThreshold(pw::LogPriority::Debug);
    options.searchPaths = pipwick::resourceSearchPaths(cl->get("res"));
    options.overlay = pipwick::resourceOverlay(cl->get("res"));
    // Running out of memory becomes a message and exit code 1; other exceptions pass through.
    try {
        return runDesktop(options);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "pipwick-desktop: out of memory\n");
        return 1;
    }
}
