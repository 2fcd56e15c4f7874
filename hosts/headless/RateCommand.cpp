// pipwick rate --level N|--all [--plays P] [--skill K] [--seed S] [--res DIR] [--jobs J]
//               [--shard K/N] [--chart FILE.png|FILE.svg] [--csv FILE] [--quiet]
// pipwick rate --merge FILE... [--chart FILE] [--csv FILE]
// plays levels many times with a model of a player and prints how hard each is as JSON; or
// joins the CSV files of sharded runs into the report of one run.

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "game/data/GameConfig.h"
#include "hosts/headless/CommandLine.h"
#include "hosts/headless/Commands.h"
#include "hosts/headless/GameBoot.h"
#include "hosts/headless/bot/Branch.h"
#include "hosts/headless/bot/Chart.h"
#include "hosts/headless/bot/LevelLayout.h"
#include "hosts/headless/bot/LevelRater.h"
#include "hosts/headless/bot/Progress.h"
#include "hosts/headless/bot/Rating.h"

namespace pipwick {

namespace {

// Rates levels by playing them many times, or joins the CSV files of earlier runs, and ends both
// ways in report(). rateCommand checks all its options first, then boots one game, checks that
// every chosen level can be laid out, and only then starts the plays, so mistakes show before the
// long work. merge() needs no game: it reads ratings back and insists that they come from runs
// with equal settings. This constant limits the loading wait to 6000 frames, 100 seconds of game
// time at 60 frames a second.
constexpr int kLoadingFrames = 6000;
constexpr long kDefaultPlays = 1000;
constexpr long kMaxPlays = 1000000;
constexpr long kMaxJobs = 1024;
constexpr double kDefaultSkill = 0.5;

// Every option rateCommand accepts must be listed here, as any other name is refused before
// parsing. --verbose is absent because runPipwick has already removed it.
const std::vector<std::string> kOptions = {"level", "all",  "plays", "skill", "seed",
                                           "res",   "jobs", "shard", "chart", "csv",
                                           "merge", "quiet"};

int usage(const std::string& problem) {
    return usageError("rate", problem);
}

// For failures of the work itself, with exit code 1 and no usage line; usage() above is for bad
// arguments and gives 2.
int cannot(const std::string& problem) {
    std::fprintf(stderr, "pipwick rate: %s\n", problem.c_str());
    return 1;
}

// Whether `path` can be written, found out without changing a file that is already there.
bool canWrite(const std::string& path) {
    struct stat st;
    bool existed = ::stat(path.c_str(), &st) == 0;
    // A folder or device at that path is refused without being opened.
    if (existed && !S_ISREG(st.st_mode)) return false;
    // Append mode creates a missing file but does not truncate an existing one; a file created
    // only by this test is removed again below.
    FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) return false;
    std::fclose(f);
    if (!existed) std::remove(path.c_str());
    return true;
}

bool parseSkill(const std::string& text, double& skill) {
    // The range test is written so that a NaN fails it too, since comparisons with NaN are false.
    return parseDecimal(text, skill) && skill >= 0 && skill <= 1;
}

// "K/N" with 1 <= K <= N.
bool parseShard(const std::string& text, int& k, int& n) {
    size_t slash = text.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 >= text.size() || text.size() > 13)
        return false;
    std::string a = text.substr(0, slash), b = text.substr(slash + 1);
    // Only digits may stand on either side, which rules out signs, spaces and a second slash:
    // "1/2/3" leaves "2/3" as the second part and is refused.
    if (a.find_first_not_of("0123456789") != std::string::npos ||
        b.find_first_not_of("0123456789") != std::string::npos)
        return false;
    k = std::stoi(a);
    n = std::stoi(b);
    // "2/3" gives k 2 and n 3; "4/3" and "0/3" are refused.
    return n >= 1 && k >= 1 && k <= n;
}

// The report, the CSV and the chart of a finished set of ratings.
int report(std::vector<bot::LevelRating> ratings, const bot::RunInfo& run,
           const std::string& csv, const std::string& chart) {
    // The list was taken by value, so sorting leaves the caller's alone. Merged files may come in
    // any order and still give a report ordered by level.
    std::sort(ratings.begin(), ratings.end(),
              [](const bot::LevelRating& a, const bot::LevelRating& b) { return a.level < b.level; });
    std::string error;
    // The files are written before anything goes to stdout, so a failed write returns 1 without
    // printing a report.
    if (!csv.empty() && !bot::writeCsv(csv, ratings, run, error)) return cannot(error);
    if (!chart.empty() && !bot::writeChart(chart, ratings, error)) return cannot(error);
    std::printf("%s\n", bot::ratingsJson(ratings, run).c_str());
    return 0;
}

int merge(const std::vector<std::string>& files, const std::string& csv,
          const std::string& chart) {
    if (files.empty()) return usage("--merge takes the CSV files of the runs to join");
    std::vector<bot::LevelRating> ratings;
    bot::RunInfo run;
    std::set<int> levels;
    for (size_t i = 0; i < files.size(); ++i) {
        std::vector<bot::LevelRating> rows;
        bot::RunInfo fileRun;
        std::string error;
        if (!bot::readCsv(files[i], rows, fileRun, error)) return cannot(error);
        if (i == 0) run = fileRun;
        // The first file sets the plays, skill and seed that all the others must match, because
        // ratings made under other settings cannot be compared.
        if (!(fileRun == run))
            return cannot(files[i] + " comes from a run with other plays, skill or seed");
        for (const bot::LevelRating& r : rows) {
            // insert reports false for a level already seen. Shards 1/2 and 1/3 would both hold
            // level 1, for example, and joining them stops here instead of listing it twice.
            if (!levels.insert(r.level).second)
                return cannot("level " + std::to_string(r.level) + " is rated twice (" +
                              files[i] + ")");
            ratings.push_back(r);
        }
    }
    return report(ratings, run, csv, chart);
}

}  // namespace

int rateCommand(const std::vector<std::string>& args) {
    std::string unknown = CommandLine::unknownOption(args, kOptions);
    if (!unknown.empty()) return usage("unknown option --" + unknown);
    std::string error;
    // These three are flags without a value. As --merge is one of them, the file names after it
    // end up among the positional arguments.
    auto cl = CommandLine::parse(args, {"all", "merge", "quiet"}, error);
    if (!cl) return usage(error);

    std::string chart = cl->get("chart"), csv = cl->get("csv");
    if (cl->has("chart") && !bot::isChartPath(chart))
        return usage("--chart takes a file ending in .png or .svg");
    if (cl->has("csv") && csv.empty()) return usage("--csv takes a file name");
    // Tried before the plays start, so that a long run does not end with a result it cannot save.
    for (const std::string& path : {chart, csv}) {
        if (!path.empty() && !canWrite(path)) return cannot("cannot write " + path);
    }

    // Counts the modes given; none at all and two together are both refused by the same test.
    int modes = (cl->has("level") ? 1 : 0) + (cl->has("all") ? 1 : 0) + (cl->has("merge") ? 1 : 0);
    if (modes != 1) return usage("give one of --level N, --all or --merge FILE...");
    if (cl->has("merge")) {
        // The files already carry the settings of their runs, so these options would have no
        // effect on a merge and are refused rather than ignored.
        for (const char* run : {"plays", "skill", "seed", "res", "jobs", "shard", "quiet"}) {
            if (cl->has(run)) return usage(std::string("--merge takes no --") + run);
        }
        return merge(cl->positional(), csv, chart);
    }
    if (!cl->positional().empty()) return usage("unexpected argument " + cl->positional()[0]);

    bool ok = true;
    std::optional<long> level = cl->getInt("level", ok);
    // A --level that yields no number is an error, not a missing option. The upper bound also
    // keeps the later cast to int within range.
    if (!ok || (cl->has("level") && (!level || *level < 1 || *level > 100000)))
        return usage("--level takes a level number from 1");
    std::optional<long> plays = cl->getInt("plays", ok);
    if (!ok || (plays && (*plays < 1 || *plays > kMaxPlays)))
        return usage("--plays takes a number from 1 to " + std::to_string(kMaxPlays));
    double skill = kDefaultSkill;
    if (cl->has("skill") && !parseSkill(cl->get("skill"), skill))
        return usage("--skill takes a number from 0 to 1");
    unsigned seed = 1;
    if (!cl->getSeed(seed, error)) return usage(error);
    std::optional<long> jobs = cl->getInt("jobs", ok);
    if (!ok || (jobs && (*jobs < 1 || *jobs > kMaxJobs)))
        return usage("--jobs takes a number from 1 to " + std::to_string(kMaxJobs));
    int shardK = 1, shardN = 1;
    if (cl->has("shard")) {
        // Checked first, because a single level cannot be divided into shares.
        if (!cl->has("all")) return usage("--shard goes with --all");
        if (!parseShard(cl->get("shard"), shardK, shardN))
            return usage("--shard takes K/N with 1 <= K <= N");
    }

    bot::RateSettings settings;
    settings.plays = plays ? *plays : kDefaultPlays;
    settings.skill = skill;
    settings.seed = seed;
    settings.jobs = jobs ? static_cast<int>(*jobs) : bot::coreCount();
    // Holds just what the results depend on, which is also what merge() compares. The number of
    // jobs is left out, so shards may be rated on machines with different core counts.
    bot::RunInfo run{settings.plays, settings.skill, settings.seed};

    HeadlessGame::Options options;
    options.seed = seed;
    options.setResources(cl->get("res"));
    // Has to stay alive through the loop below, since each rateLevel call uses its host.
    HeadlessGame game(options);
    if (!game.booted()) return cannot(game.error());
    if (!finishLoading(kLoadingFrames)) return cannot("the loading screen did not finish");
    int count = GameConfig::getInst() ? static_cast<int>(GameConfig::getInst()->levels.size()) : 0;

    std::vector<int> levels;
    if (level) {
        levels.push_back(static_cast<int>(*level));
    } else {
        // With 10 levels, shard 2/3 rates 2, 5 and 8. The N shards share no level and together
        // cover all of them; without --shard the defaults 1/1 take every level. A K above the
        // count leaves the list empty.
        for (int l = shardK; l <= count; l += shardN)
            levels.push_back(l);
    }
    // A separate pass ahead of the plays, so a bad level near the end of the list stops the
    // command before hours go into the earlier ones.
    for (int l : levels) {
        if (!bot::levelLaysOut(l, error)) return cannot(error);
    }

    std::vector<bot::LevelRating> ratings;
    for (size_t i = 0; i < levels.size(); ++i) {
        std::string label = "rate level " + std::to_string(levels[i]);
        if (levels.size() > 1)
            label += " (" + std::to_string(i + 1) + " of " + std::to_string(levels.size()) + ")";
        bot::ProgressBar bar(label, cl->has("quiet"));
        auto started = std::chrono::steady_clock::now();
        // Captures bar and started by reference, and both end with this pass of the loop; a fresh
        // callback is therefore stored before each rateLevel call.
        settings.progress = [&](long done, long won) {
            double elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            char text[120];
            std::snprintf(text, sizeof text, "%ld/%ld plays, %.1f%% passed", done,
                          settings.plays, 100.0 * won / done);
            // The last argument is the time left, from the average per play so far: 10 seconds for
            // 250 of 1000 plays gives 0.04 seconds each, and 30 seconds for the remaining 750.
            bar.show(static_cast<double>(done) / settings.plays, text,
                     elapsed / done * (settings.plays - done));
        };
        std::optional<bot::LevelRating> rating =
            bot::rateLevel(levels[i], settings, game.host(), error);
        // Cleared before the result is looked at, so that an error message does not land on the
        // bar's line.
        bar.clear();
        // One level that cannot be rated ends the whole run with code 1, and the ratings gathered
        // before it are not reported.
        if (!rating) return cannot(error);
        ratings.push_back(*rating);
    }
    return report(ratings, run, csv, chart);
}

}  // namespace pipwick
