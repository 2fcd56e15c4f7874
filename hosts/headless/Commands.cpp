// The table of pipwick commands and the dispatch to them; each command has its own file.
#include "hosts/headless/Commands.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/base/Log.h"
#include "hosts/headless/GameBoot.h"
#include "hosts/headless/Version.h"

namespace pipwick {

// Turns a command line into one function call and an exit code. runPipwick answers help and
// version requests itself, finds the command in the table built by commands(), takes the shared
// switches out of the arguments and passes the rest to the command's function. The functions
// declared here are called only through the table's pointers, so a new command needs a
// declaration, a help text and a row. Help output and usageError read the same table, so usage
// lines exist once. The log threshold is process-wide, so runPipwick saves it before a run and
// puts it back afterwards.
int checkCommand(const std::vector<std::string>& args);   // CheckCommand.cpp
int packCommand(const std::vector<std::string>& args);    // PackCommand.cpp
int renderCommand(const std::vector<std::string>& args);  // RenderCommand.cpp
int boardCommand(const std::vector<std::string>& args);   // BoardCommand.cpp
int simCommand(const std::vector<std::string>& args);     // SimCommand.cpp
int solveCommand(const std::vector<std::string>& args);   // SolveCommand.cpp
int rateCommand(const std::vector<std::string>& args);    // RateCommand.cpp
int uiCommand(const std::vector<std::string>& args);      // UiCommand.cpp

namespace {

// Shared fragments: a change here reaches every command help that joins them in, and printHelp
// shows this one and kSeedHelp in the general help too. Each must end in a newline because the
// pieces are simply concatenated.
const char* const kResHelp =
    "  --res DIR       the folder holding res/: its files win over the build's, the generated\n"
    "                  art and the pack still come from the build (default: ./res when present,\n"
    "                  then the build's resources, then the source tree's res/)\n";
const char* const kSeedHelp =
    "  --seed S        the seed the level plays from, 0 to 4294967295 (default 1)\n";
// Only render, sim and ui join this in, and printHelp leaves it out of the general help.
const char* const kLangHelp =
    "  --lang en|fr    the game's language (default: LC_ALL, LC_MESSAGES or LANG)\n";

}  // namespace

// Everything inside is a function-local static, built in order on the first call and kept until
// the process ends. The help strings must stand before the table, and must stay static, because
// the rows keep bare c_str() pointers into them; a plain local string would leave those pointers
// dangling after the first call. For the same reason callers may hold on to a Command pointer or
// its texts.
const std::vector<Command>& commands() {
    // The std::string wrapper is needed: two char pointers cannot be added, so the first operand
    // has to be a string object before the + chain starts.
    static const std::string checkHelp =
        std::string(kResHelp) +
        "  --json          print the findings as one JSON list, each an object with \"file\",\n"
        "                  \"level\", \"key\", \"row\", \"col\" and \"message\"\n";
    static const std::string packHelp =
        "  --in DIR        the folder to pack; entries are named DIR's name/path (res/config)\n"
        "  --out FILE      the pack to write\n";
    // Adjacent literals are joined before any + is applied, so a + is needed only around the
    // shared fragments. The order of the pieces is the order in which the options are printed.
    static const std::string renderHelp =
        std::string(
            "  --screen NAME   loading, start, map, shop, stamina, daily or wheel\n"
            "  --level N       level N from the play scene (1 is the first)\n") +
        kSeedHelp + kResHelp +
        "  --frames F      frames stepped after it opens (default 60)\n"
        "  --out FILE.png  where the picture goes (default pipwick-NAME.png)\n"
        "  --size WxH      the frame in pixels, each side 1 to 8192 (default 480x800)\n" +
        kLangHelp +
        "  --data DIR      the player's state (save file and store) from DIR (default: fresh)\n"
        "  --now EPOCH     the wall clock at launch, seconds since 1970 (UTC)\n"
        "  --colour-symbols  symbols on the bubble colours (the stored choice stays)\n";
    static const std::string boardHelp =
        std::string("  --level N       the level (1 is the first)\n") + kSeedHelp + kResHelp +
        "  --grid          add \"grid\" (the board as a text picture of the hex grid, a\n"
        "                  string per row) and \"legend\" (what each symbol and mark means)\n";
    static const std::string simHelp =
        std::string("  --level N       the level (1 is the first)\n") + kSeedHelp + kResHelp +
        "  --shots LIST    comma-separated: an angle in degrees from 30 to 150 (90 straight\n"
        "                  up), swap (a tap on the swap button) or prop:I (a tap on the prop\n"
        "                  of catalogue index I)\n"
        "  --replay FILE[:LINE]  play entry LINE (default the last) of a replays.jsonl back:\n"
        "                  its level, seed and shots; says so when the level file changed\n"
        "  --max-frames F  stop after F frames (default 72000)\n"
        "  --revive gold|video  take the revive when it is offered (default: decline)\n"
        "  --skip-tutorial count every tutorial step as done\n"
        "  --trace         add to each shot a trace of the board once the shot has settled\n"
        "  --state DIR     play with the player state kept in DIR (made when missing, left\n"
        "                  there changed); default: a fresh state, removed at the end\n"
        "  --video none|ok|fail  whether a rewarded video is ready, watched or broken off\n" +
        kLangHelp;
    static const std::string solveHelp =
        std::string("  --level N       the level (1 is the first)\n") + kSeedHelp + kResHelp +
        "  --goal win|stars3  what counts as solved (default win)\n"
        "  --budget SECONDS   how long the search may take, above 0 (default 60)\n"
        "  --jobs J        branches played at once (default: the cores)\n"
        "  --quiet         no progress bar on a terminal\n";
    // --jobs, --level and the other options named here are read by rateCommand, which keeps its
    // own list of accepted names; an option described here but absent from that list would be
    // refused as unknown.
    static const std::string rateHelp =
        std::string(
            "  --level N       the level to rate (1 is the first)\n"
            "  --all           every level\n"
            "  --plays P       plays of each level (default 1000)\n"
            "  --skill K       the player's skill, 0 to 1 (default 0.5)\n") +
        kSeedHelp + kResHelp +
        "  --jobs J        plays at once (default: the cores); results do not depend on it\n"
        "  --shard K/N     rate every N-th level from level K (a batch system's share)\n"
        "  --merge FILE... join the CSV files of shards into one report\n"
        "  --chart FILE    the pass rate per level as FILE.png or FILE.svg\n"
        "  --csv FILE      the per-level figures as CSV\n"
        "  --quiet         no progress bar on a terminal\n";
    static const std::string uiHelp =
        std::string(
            "  --data DIR      the writable folder (save file, store, replays); runs sharing it\n"
            "                  share the player's progress (default: a fresh temporary folder)\n"
            "  --now EPOCH     the wall clock at launch (UTC); it then moves only with wait and\n"
            "                  clock steps (default: the real clock)\n") +
        kSeedHelp + kResHelp + kLangHelp +
        "  --video ok|none|fail  rewarded videos: watched, not available, or broken off\n"
        "  --script \"STEP;...\"  tap:NAME, tap:PARENT/NAME, tap:level@N, touch:X,Y,\n"
        "                  drag:X1,Y1,X2,Y2, back, wait:SECONDS, clock:+SECONDS,\n"
        "                  until:scene=NAME, until:popup=TAG, shoot:ANGLE, shot:swap,\n"
        "                  screenshot:FILE.png (docs/formats.md has them all)\n";
    // Rows are filled by position: name, usage, summary, function, help. The first three are all
    // char pointers, so swapping usage and summary would still compile and only show up in the
    // printed help. The order of the rows is the order printHelp lists them in; lookup does not
    // depend on it.
    static const std::vector<Command> table = {
        {"check", "[--res DIR] [--json]",
         "validate the configuration and every level (through DIR/dat when DIR holds a pack); "
         "exit 1 on any problem",
         checkCommand, checkHelp.c_str()},
        {"pack", "--in DIR --out FILE", "build a resource pack from a folder", packCommand,
         packHelp.c_str()},
        {"render",
         "--screen NAME|--level N [--seed S] [--res DIR] [--frames F] [--out FILE.png] "
         "[--size WxH] [--lang en|fr] [--data DIR] [--now EPOCH] [--colour-symbols]",
         "write a screenshot of a screen or a level", renderCommand, renderHelp.c_str()},
        {"board", "--level N [--seed S] [--res DIR] [--grid]",
         "lay a level out and print its board as JSON", boardCommand, boardHelp.c_str()},
        {"sim",
         "--level N|--replay FILE[:LINE] [--seed S] [--res DIR] [--shots LIST] "
         "[--max-frames F] [--revive gold|video] [--skip-tutorial] [--trace] [--state DIR] "
         "[--video none|ok|fail] [--lang en|fr]",
         "play a level with scripted shots (angles, swap, prop:I) and print the result as JSON",
         simCommand, simHelp.c_str()},
        {"solve",
         "--level N [--seed S] [--res DIR] [--goal win|stars3] [--budget SECONDS] [--jobs J] "
         "[--quiet]",
         "search with the real game for a shot list that wins the level; print it as JSON",
         solveCommand, solveHelp.c_str()},
        {"rate",
         "--level N|--all [--plays P] [--skill K] [--seed S] [--res DIR] [--jobs J] "
         "[--shard K/N] [--chart FILE.png|FILE.svg] [--csv FILE] [--quiet]  |  "
         "--merge FILE... [--chart FILE] [--csv FILE]",
         "play levels many times with a model of a player and report how hard they are",
         rateCommand, rateHelp.c_str()},
        {"ui",
         "[--data DIR] [--now EPOCH] [--seed S] [--res DIR] [--lang en|fr] "
         "[--video ok|none|fail] --script \"STEP;STEP;...\"",
         "play the game from launch with scripted taps, keys, waits and shots and print what "
         "the player sees after each step as one JSON line",
         uiCommand, uiHelp.c_str()},
    };
    return table;
}

namespace {

// runPipwick handles these options for every command, so printCommandHelp appends this text itself
// and the per-command strings leave it out.
const char* const kCommonHelp =
    "  --verbose       show the game's progress and the host bridge's lines on stderr\n"
    "                  (PIPWICK_LOG=info or debug does the same); warnings always show\n"
    "  --help          this command's usage\n"
    "  --version       the version of pipwick\n";

// The caller picks the stream, because the same text serves as an answer on stdout and as a
// complaint on stderr.
void printHelp(FILE* out) {
    std::fprintf(out,
                 "pipwick: the Pipwick bubble-shooter, headless.\n\n"
                 "Usage: pipwick COMMAND [OPTIONS]   (pipwick COMMAND --help for its options)\n\n"
                 "Commands:\n");
    for (const Command& c : commands()) {
        // The name is padded to 8 columns after 2 spaces and followed by 1, so summaries start at
        // column 11, and the second line is indented by 11 to match. A name longer than 8 letters
        // would push its summary out of line.
        std::fprintf(out, "  %-8s %s\n           pipwick %s %s\n", c.name, c.summary, c.name,
                     c.usage);
    }
    std::fprintf(out,
                 "\nOptions:\n%s%s%s"
                 "\nExit codes: 0 success, 1 the command found problems, 2 bad usage.\n",
                 kResHelp, kSeedHelp, kCommonHelp);
}

void printCommandHelp(const Command& c) {
    // A row may leave help null, and passing null to %s is undefined, so an empty text takes its
    // place; the common options are then printed alone.
    std::printf("pipwick %s: %s\n\nUsage: pipwick %s %s\n\nOptions:\n%s%s", c.name, c.summary,
                c.name, c.usage, c.help ? c.help : "", kCommonHelp);
    std::printf("\nExit codes: 0 success, 1 the command found problems, 2 bad usage.\n");
}

// Exact, case-sensitive match over the table. The pointer refers into the static table and stays
// valid; null means there is no such command.
const Command* findCommand(const std::string& name) {
    for (const Command& c : commands()) {
        if (name == c.name) return &c;
    }
    return nullptr;
}

}  // namespace

// The return value is fixed so that a caller can report and leave in one statement, as in "return
// usageError(...)". The usage line comes from the table; for a name the table does not hold, only
// the problem line is printed.
int usageError(const char* command, const std::string& problem) {
    std::fprintf(stderr, "pipwick %s: %s\n", command, problem.c_str());
    if (const Command* c = findCommand(command)) {
        std::fprintf(stderr, "usage: pipwick %s %s  (see pipwick %s --help)\n", c->name, c->usage,
                     c->name);
    }
    return 2;
}

int runPipwick(const std::vector<std::string>& args) {
    // The empty check has to come first, since the other tests read args[0].
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        // Help that was asked for is a success on stdout, so it can be piped. A bare "pipwick"
        // gets the same text on stderr and exit code 2, so a script that forgot the command
        // notices.
        printHelp(args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "--version") {
        std::printf("%s\n", versionLine("pipwick").c_str());
        return 0;
    }
    const Command* command = findCommand(args[0]);
    if (!command) {
        std::fprintf(stderr, "pipwick: unknown command '%s' (see pipwick --help)\n",
                     args[0].c_str());
        return 2;
    }
    std::vector<std::string> rest;
    bool verbose = false;
    // Arguments are handled strictly left to right and the first decisive one wins: "rate --help
    // --res nowhere" prints the help and returns 0, while "rate --res nowhere --help" returns 2
    // when there is no such folder.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            printCommandHelp(*command);
            return 0;
        }
        if (a == "--version") {
            std::printf("%s\n", versionLine("pipwick").c_str());
            return 0;
        }
        // Not copied to rest: a command that checks its option names, as rateCommand does, would
        // refuse it as unknown.
        if (a == "--verbose") {
            verbose = true;
            continue;
        }
        // A --res folder that cannot be one is refused before anything is read from it.
        bool hasRes = (a == "--res" && i + 1 < args.size()) || a.rfind("--res=", 0) == 0;
        std::string error;
        // The folder is the next argument, or what follows the six characters of "--res=", so
        // "--res=art" gives "art". A --res that comes last with no value is not checked here and
        // goes on to the command's own parser.
        if (hasRes && !checkResourceFolder(a == "--res" ? args[i + 1] : a.substr(6), error)) {
            return usageError(command->name, error);
        }
        // A --res that passed is still copied, since the command has to read the folder itself. In
        // the two-word form the folder name is copied on the next pass.
        rest.push_back(a);
    }
    // Read before the change below, so the value put back at the end is the one in force when this
    // call began.
    pw::LogPriority threshold = pw::logThreshold();
    if (verbose) pw::setLogThreshold(pw::LogPriority::Debug);
    // Failure is the starting value, so a run that ends in the bad_alloc handler returns 1 without
    // setting it.
    int code = 1;
    try {
        code = command->run(rest);
    } catch (const std::bad_alloc&) {
        // Whatever asked for the memory gave up; say so instead of aborting.
        std::fprintf(stderr, "pipwick %s: out of memory\n", command->name);
    }
    // Reached after a normal return and after the out-of-memory message alike, so a later call in
    // the same process does not inherit --verbose.
    pw::setLogThreshold(threshold);
    return code;
}

}  // namespace pipwick
