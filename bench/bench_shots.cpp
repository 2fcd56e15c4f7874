// The costs of a shot's own work on a full field of 10 x 40 cells: drawing the guide line
// (every dot checks the field for a bubble in its way), what a seated shot reaches (a colour
// group, a big bomb, lightning), and popping a large group with everything it cuts off.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "tests/game/shots_fixture.h"

namespace {

constexpr int kRows = 39;  // level rows; the board gets 40

// A full field: every cell a colour, in stripes of the same colour two rows deep.
std::unique_ptr<pwtest::ShotsTest> fullField() {
    auto field = std::make_unique<pwtest::ShotsTest>();
    field->emptyBoard(kRows, 30);
    for (int key = 0; key < kRows * pwtest::ShotsTest::kCols; ++key) {
        int row = key / pwtest::ShotsTest::kCols;
        field->place(key, row / 2 % 5 + 1);
    }
    return field;
}

void BM_GuideLine(benchmark::State& state) {
    auto field = fullField();
    field->load(2, 3);
    // Straight up through a field cleared below its top three rows: the line is long.
    for (int key = 30; key < kRows * pwtest::ShotsTest::kCols; ++key)
        field->place(key, 0);
    field->layer->aimBegan(pw::Vec2(240, 700));
    for (auto _ : state)
        field->layer->drawLine(1.0f / 60);
    size_t shown = 0;
    for (const pw::Sprite* dot : field->layer->getAimDots())
        shown += dot->isVisible();
    state.counters["dots"] = static_cast<double>(shown);
}
BENCHMARK(BM_GuideLine);

// What a shot at the middle of the field reaches, by kind.
void BM_Reach(benchmark::State& state) {
    auto field = fullField();
    const int key = 205;
    const int type = static_cast<int>(state.range(0));
    field->place(key, type);
    field->layer->getBubble(key)->targetKey = key + 1;
    for (auto _ : state) {
        field->layer->getEraseList().clear();
        benchmark::DoNotOptimize(field->layer->getEraseBubbles(key));
    }
    state.counters["reach"] = static_cast<double>(field->layer->getEraseList().size());
}
BENCHMARK(BM_Reach)->Arg(3)->Arg(14)->Arg(401)->ArgName("type");

void BM_BigBombReach(benchmark::State& state) {
    auto field = fullField();
    std::vector<int> list;
    for (auto _ : state) {
        field->layer->getBombList(205, 301, FILTER_BOMB, list);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["reach"] = static_cast<double>(list.size());
}
BENCHMARK(BM_BigBombReach);

// The two rows of one colour across the field near the top pop (rows 4 and 5), and the 330
// cells below them fall.
void BM_PopAndFall(benchmark::State& state) {
    auto field = fullField();
    size_t fell = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int key = 0; key < kRows * pwtest::ShotsTest::kCols; ++key) {
            field->place(key, key / pwtest::ShotsTest::kCols / 2 % 5 + 1);
        }
        field->layer->getEraseList().clear();
        field->harness.stepSeconds(2);              // the last round's pops and falls end
        field->layer->stepPhysicsWorld(1.0f / 60);  // the new bodies join the world
        state.ResumeTiming();

        field->layer->getEraseBubbles(45);
        field->layer->doEraseBubble(0, 0, true);
        field->layer->getSeparateBubble(field->layer->getSeparateList());
        fell = field->layer->getSeparateList().size();
        field->layer->SeparateBubble();
    }
    state.counters["fell"] = static_cast<double>(fell);
}
BENCHMARK(BM_PopAndFall)->Unit(benchmark::kMicrosecond);

// The shot's share of a play frame (the world's step, flight, guide line, every bubble's update,
// the settlement and the anchors) while a shot flies; each settled shot is followed by another.
void BM_FrameWithShotInFlight(benchmark::State& state) {
    // The screen's field full down to the dead line: 11 rows of 10, laid out afresh every ten
    // shots.
    auto field = std::make_unique<pwtest::ShotsTest>();
    int shots = 0;
    long frames = 0;
    for (auto _ : state) {
        if (!field->layer->isShotInFlight()) {
            state.PauseTiming();
            if (shots % 10 == 0) {
                field->emptyBoard(11, 30);
                for (int key = 0; key < 110; ++key)
                    field->place(key, key / 10 / 2 % 5 + 1);
            }
            field->load(1 + shots % 5, 2);
            field->fireAt(60.f + static_cast<float>((shots++ * 23) % 61));
            state.ResumeTiming();
        }
        field->frame();
        ++frames;
    }
    state.counters["framesPerShot"] = shots ? static_cast<double>(frames) / shots : 0;
}
BENCHMARK(BM_FrameWithShotInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
