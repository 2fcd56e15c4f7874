// The list of every art job and the run that makes them all, on several threads.
#include "tools/artgen/Catalogue.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <thread>

#include "tools/artgen/Armatures.h"
#include "tools/artgen/Bubbles.h"
#include "tools/artgen/Effects.h"
#include "tools/artgen/Fonts.h"
#include "tools/artgen/Interface.h"
#include "tools/artgen/Particles.h"
#include "tools/artgen/Scenery.h"
#include "tools/artgen/Sheet.h"
#include "tools/artgen/Sounds.h"
#include "tools/artgen/StartScreen.h"
#include "tools/artgen/Symbols.h"

namespace artgen {
namespace {

// Lists the art jobs, runs them on a group of threads that share one Output, then brings the root
// folder in line with the result. allJobs only describes the work as closures; generateAll hands
// them out through an atomic index and joins the threads before it reads the outcome. Only a run
// without errors goes on to delete stale files and rewrite the manifest, which the next run reads
// back. bubbleContactSheet stands apart from this: it composes one image in memory and returns it.
constexpr const char* kManifest = "artgen-files.txt";

// The path serves both as the job's name in error messages and as the target of writeSheet. It and
// the callback are captured by value, because the job runs long after these parameters are gone.
Job sheetJob(const std::string& path, std::function<void(std::vector<Frame>&)> add) {
    return Job{path, [path, add](Output& out) {
                   std::vector<Frame> frames;
                   add(frames);
                   writeSheet(out, path, frames);
               }};
}

// A missing manifest gives an empty list, since getline fails at once on an unopened stream, so a
// first run removes nothing. Blank lines are dropped because an empty name joined to the root
// would mean the root folder itself.
std::vector<std::string> readManifest(const std::string& root) {
    std::vector<std::string> names;
    std::ifstream in(std::filesystem::path(root) / kManifest);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty()) names.push_back(line);
    }
    return names;
}

}  // namespace

std::vector<Job> allJobs() {
    std::vector<Job> jobs;
    // The slowest first, so that the workers finish together.
    jobs.push_back(sheetJob("res/sheets/common.json", addCommonFrames));
    for (int n = 1; n <= kMapTiles; ++n) {
        jobs.push_back(
            Job{"map tile " + std::to_string(n), [n](Output& out) { writeMapTile(out, n); }});
    }
    jobs.push_back(Job{"backgrounds", writeBackgrounds});
    jobs.push_back(sheetJob("res/sheets/bubbles.json", addBubbleFrames));
    jobs.push_back(sheetJob("res/sheets/effects.json", addEffectFrames));
    jobs.push_back(sheetJob("res/sheets/symbols.json", addSymbolFrames));
    jobs.push_back(sheetJob("res/sheets/game.json", addGameFrames));
    jobs.push_back(sheetJob("res/sheets/words.json", [](std::vector<Frame>& f) {
        addWordFrames(f);
        addLogoFrames(f);
    }));
    jobs.push_back(sheetJob("res/sheets/map.json", addMapFrames));
    jobs.push_back(sheetJob("res/sheets/start.json", addStartFrames));
    jobs.push_back(Job{"res/particle", [](Output& out) {
                           writeParticleTextures(out);
                           writeParticleEffects(out);
                       }});
    for (const BitmapFontSpec& font : bitmapFonts()) {
        jobs.push_back(Job{font.path, [font](Output& out) { writeBitmapFont(out, font); }});
    }
    for (const AnimationRecipe& anim : animationRecipes()) {
        // The closure holds a reference, so the recipe list must outlive the jobs. make() is
        // called in the worker, not while this list is built.
        jobs.push_back(Job{anim.path, [&anim](Output& out) { writeAnimation(out, anim.make()); }});
    }
    jobs.push_back(Job{"sound effects", [](Output& out) { writeSounds(out, soundEffects()); }});
    for (const SoundRecipe& loop : musicLoops()) {
        jobs.push_back(Job{loop.path, [&loop](Output& out) { writeSounds(out, {loop}); }});
    }
    return jobs;
}

RunResult generateAll(const std::string& root, unsigned threads) {
    Output out(root);
    std::vector<Job> jobs = allJobs();
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // The atomic increment gives each index to exactly one worker. With 3 jobs and 2 workers,
        // 0, 1 and 2 are handed out once each, and a worker stops at the first value of 3 or more.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            try {
                jobs[i].run(out);
            } catch (const std::exception& e) {
                // An exception leaving a thread's function would end the whole program, so it
                // becomes an error entry and the worker takes the next job.
                out.fail(jobs[i].name + ": " + e.what());
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; max turns that into one worker.
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = std::min<unsigned>(threads, unsigned(jobs.size()));
    std::vector<std::thread> pool;
    // Counting starts at 1 because the calling thread works too: 4 threads means 3 started here.
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool)
        t.join();

    RunResult result{out.files(), out.errors()};
    // Stop before the clean-up: files of a failed job may be missing from the list, and their
    // earlier copies would be deleted as stale.
    if (!result.errors.empty()) return result;
    // Drop what an earlier run made and this one did not, then record this run's files.
    std::set<std::string> made(result.files.begin(), result.files.end());
    for (const std::string& old : readManifest(root)) {
        // A name with ".." could lead out of the root, so it is never deleted.
        if (made.count(old) || old.find("..") != std::string::npos) continue;
        std::error_code ec;
        // The error_code form does not throw, so a file that is already gone or cannot be removed
        // does not stop the run.
        std::filesystem::remove(std::filesystem::path(root) / old, ec);
    }
    std::string list;
    for (const std::string& f : result.files)
        list += f + "\n";
    std::ofstream manifest(std::filesystem::path(root) / kManifest, std::ios::trunc);
    manifest << list;
    if (!manifest) result.errors.push_back(std::string("cannot write ") + kManifest);
    return result;
}

Image bubbleContactSheet(int scale) {
    std::vector<Frame> frames;
    addBubbleFrames(frames);
    const int cols = 10, cell = kBubbleSide + 8;
    // Rounds up so that a part-filled last row gets its space: 23 frames give (23 + 9) / 10 = 3
    // rows.
    int rows = int((frames.size() + cols - 1) / cols);
    Image sheet(cols * cell * scale, rows * cell * scale);
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            // A light checker shows what is see-through.
            bool dark = ((x / (8 * scale)) + (y / (8 * scale))) % 2;
            sheet.blend(x, y, dark ? rgb(200, 206, 214) : rgb(236, 240, 244), 1);
        }
    }
    for (size_t i = 0; i < frames.size(); ++i) {
        const Image& f = frames[i].image;
        // Centres the frame in its cell before scaling. A 48 wide frame at index 12 is in column 2
        // of 56 wide cells: 2 * 56 + 4 = 116, or 348 at scale 3.
        float x = float((i % cols) * cell + (cell - f.width()) / 2) * scale;
        float y = float((i / cols) * cell + (cell - f.height()) / 2) * scale;
        // Nearest-neighbour enlargement keeps the pixels visible.
        Image big(f.width() * scale, f.height() * scale);
        for (int yy = 0; yy < big.height(); ++yy) {
            for (int xx = 0; xx < big.width(); ++xx)
                big.at(xx, yy) = f.at(xx / scale, yy / scale);
        }
        sheet.draw(big, int(x), int(y));
    }
    return sheet;
}

}  // namespace artgen
