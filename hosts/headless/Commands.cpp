#include "hosts/headless/Commands.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace pipwick {

int checkCommand(const std::vector<std::string>& args);   // CheckCommand.cpp
int packCommand(const std::vector<std::string>& args);    // PackCommand.cpp
int renderCommand(const std::vector<std::string>& args);  // RenderCommand.cpp
int boardCommand(const std::vector<std::string>& args);   // BoardCommand.cpp
int simCommand(const std::vector<std::string>& args);     // SimCommand.cpp
int solveCommand(const std::vector<std::string>& args);   // SolveCommand.cpp
int rateCommand(const std::vector<std::string>& args);    // RateCommand.cpp
int uiCommand(const std::vector<std::string>& args);      // UiCommand.cpp

const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {"check", "[--res DIR]  (default: ./res when present, else the source tree's res/)",
         "validate the configuration and every level (through DIR/dat when DIR holds a pack); "
         "exit 1 on any problem",
         checkCommand},
        {"pack", "--in DIR --out FILE  (entries named DIR's name/path, e.g. res/config)",
         "build a resource pack from a folder", packCommand},
        {"render",
         "--screen NAME|--level N [--seed S] [--res DIR] [--frames F] [--out FILE.png] "
         "[--size WxH] [--lang en|fr] [--data DIR] [--now EPOCH]",
         "write a screenshot of a screen or a level (F frames after it opens, default 60)",
         renderCommand},
        {"board", "--level N [--seed S] [--res DIR]  (S seeds the layout's colours; default 1)",
         "lay a level out and print its board as JSON", boardCommand},
        {"sim",
         "--level N [--seed S] [--res DIR] [--shots LIST] [--max-frames F] "
         "[--revive gold|video] [--skip-tutorial] [--trace] [--state DIR] "
         "[--video none|ok|fail] [--lang en|fr]",
         "play a level with scripted shots (angles 30..150, or swap) and print the result as "
         "JSON",
         simCommand},
        {"solve",
         "--level N [--seed S] [--res DIR] [--goal win|stars3] [--budget SECONDS] [--jobs J] "
         "[--quiet]",
         "search with the real game for a shot list that wins the level; print it as JSON",
         solveCommand},
        {"rate",
         "--level N|--all [--plays P] [--skill K] [--seed S] [--res DIR] [--jobs J] "
         "[--shard K/N] [--chart FILE.png|FILE.svg] [--csv FILE] [--quiet]  |  "
         "--merge FILE... [--chart FILE] [--csv FILE]",
         "play levels many times with a model of a player and report how hard they are",
         rateCommand},
        {"ui",
         "[--data DIR] [--now EPOCH] [--seed S] [--res DIR] [--lang en|fr] "
         "[--video ok|none|fail] --script \"STEP;STEP;...\"",
         "play the game from launch with scripted taps, keys, waits and shots and print what "
         "the player sees after each step as one JSON line",
         uiCommand},
    };
    return table;
}

namespace {

void printHelp(FILE* out) {
    std::fprintf(out,
                 "pipwick: the Pipwick bubble-shooter, headless.\n\n"
                 "Usage: pipwick COMMAND [OPTIONS]\n\n"
                 "Commands:\n");
    for (const Command& c : commands()) {
        std::fprintf(out, "  %-8s %s\n           %s\n", c.name, c.summary, c.usage);
    }
    std::fprintf(out,
                 "\nCommon options:\n"
                 "  --res DIR   read resources from DIR (the folder holding res/)\n"
                 "  --seed S    seed of the game's random generator\n"
                 "\nExit codes: 0 success, 1 the command found problems, 2 bad usage.\n");
}

}  // namespace

int runPipwick(const std::vector<std::string>& args) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printHelp(args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    for (const Command& c : commands()) {
        if (args[0] != c.name) continue;
        try {
            return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
        } catch (const std::bad_alloc&) {
            // Whatever asked for the memory gave up; say so instead of aborting.
            std::fprintf(stderr, "pipwick %s: out of memory\n", c.name);
            return 1;
        }
    }
    std::fprintf(stderr, "pipwick: unknown command '%s' (see pipwick --help)\n", args[0].c_str());
    return 2;
}

}  // namespace pipwick
