// The art step: the whole run on four workers, and its slowest single pieces.

#include <benchmark/benchmark.h>

#include "tests/support/TempDir.h"
#include "tools/artgen/Bubbles.h"
#include "tools/artgen/Catalogue.h"
#include "tools/artgen/Interface.h"
#include "tools/artgen/Sounds.h"
#include "tools/artgen/Text.h"

namespace {

void BM_ArtStepOnFourWorkers(benchmark::State& state) {
    artgen::setFontFolder(PIPWICK_FONT_DIR);
    // One folder serves all three iterations, so the second and third runs start with whatever the
    // earlier ones left in it.
    pwtest::TempDir dir;
    for (auto _ : state) {
        artgen::RunResult r = artgen::generateAll(dir.path(), 4);
        benchmark::DoNotOptimize(r.files.data());
    }
}
// A fixed count of three replaces the library's own search for an iteration count, so the reported
// time is the mean of three runs.
BENCHMARK(BM_ArtStepOnFourWorkers)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BubbleFrames(benchmark::State& state) {
    for (auto _ : state) {
        // Made anew on each pass so that frames do not pile up; growing and freeing the list are
        // therefore part of the measured time.
        std::vector<artgen::Frame> frames;
        artgen::addBubbleFrames(frames);
        benchmark::DoNotOptimize(frames.data());
    }
}
BENCHMARK(BM_BubbleFrames)->Unit(benchmark::kMillisecond);

void BM_InterfaceKitFrames(benchmark::State& state) {
    artgen::setFontFolder(PIPWICK_FONT_DIR);
    for (auto _ : state) {
        std::vector<artgen::Frame> frames;
        artgen::addCommonFrames(frames);
        benchmark::DoNotOptimize(frames.data());
    }
}
BENCHMARK(BM_InterfaceKitFrames)->Unit(benchmark::kMillisecond);

void BM_PlayMusicLoop(benchmark::State& state) {
    for (auto _ : state) {
        // The list is fetched inside the timed loop, so its cost counts too; index 1 needs at
        // least two entries.
        artgen::Sound s = artgen::musicLoops()[1].make();
        benchmark::DoNotOptimize(s.samples.data());
    }
}
BENCHMARK(BM_PlayMusicLoop)->Unit(benchmark::kMillisecond);

}  // namespace
