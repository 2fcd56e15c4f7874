// The board's costs on a full field of 10 x 40 cells: every board query, the flood fill that
// finds what still hangs from the top, and one physics step with 200 sprung field bubbles and
// a shot in flight.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "game/board/BoardPhysics.h"
#include "tests/game/board_fixture.h"

namespace {

// 39 level rows of colour classes (every 7th cell a seven-colour bubble) lay out as 40 board
// rows, the last one empty.
std::unique_ptr<pwtest::BoardTest> fullBoard() {
    auto board = std::make_unique<pwtest::BoardTest>();
    std::vector<std::vector<int>> rows(39, std::vector<int>(10));
    int n = 0;
    for (auto& row : rows) {
        for (int& cell : row)
            cell = ++n % 7 == 0 ? 14 : n * 7 % 5 + 1;
    }
    board->layOut(rows);
    return board;
}

void BM_Neighbours(benchmark::State& state) {
    auto board = fullBoard();
    std::vector<int> list;
    list.reserve(16);
    for (auto _ : state) {
        list.clear();
        board->layer->getSixRoundBubble(215, list, 0, FILTER_ANY_CELL);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_Neighbours);

void BM_SameColourGroup(benchmark::State& state) {
    auto board = fullBoard();
    const int key = 215;
    const int colour = board->typeAt(key);
    std::vector<int> list;
    list.reserve(400);
    for (auto _ : state) {
        list.assign(1, key);
        board->layer->getSixRoundBubble(list, colour, FILTER_SAME_COLOR);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["group"] = static_cast<double>(list.size());
}
BENCHMARK(BM_SameColourGroup);

// What falling needs: everything reachable from the top row.
void BM_HangingFromTheTop(benchmark::State& state) {
    auto board = fullBoard();
    std::vector<int> list;
    list.reserve(400);
    for (auto _ : state) {
        list.clear();
        for (int k = 0; k < 10; ++k)
            list.push_back(k);
        board->layer->getSixRoundBubble(list, 0, FILTER_OCCUPIED);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["reached"] = static_cast<double>(list.size());
}
BENCHMARK(BM_HangingFromTheTop);

void BM_OneLine(benchmark::State& state) {
    auto board = fullBoard();
    std::vector<int> list;
    list.reserve(16);
    for (auto _ : state) {
        list.clear();
        board->layer->getOneLineBubble(204, list, 0, FILTER_OCCUPIED);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_OneLine);

void BM_SameBubbleInRect(benchmark::State& state) {
    auto board = fullBoard();
    std::vector<int> list;
    list.reserve(400);
    for (auto _ : state) {
        list.clear();
        board->layer->getSameBubbleInRect(board->typeAt(0), list, FILTER_COLOR);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_SameBubbleInRect);

void BM_BubbleTypeList(benchmark::State& state) {
    auto board = fullBoard();
    std::vector<int> list;
    list.reserve(16);
    for (auto _ : state) {
        board->layer->getBubbleTypeList(list, FILTER_MATCHABLE);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_BubbleTypeList);

void BM_AllBubbles(benchmark::State& state) {
    auto board = fullBoard();
    std::vector<int> list;
    list.reserve(400);
    for (auto _ : state) {
        list.clear();
        board->layer->getAllBublle(list);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_AllBubbles);

void BM_BubblesNumber(benchmark::State& state) {
    auto board = fullBoard();
    for (auto _ : state)
        benchmark::DoNotOptimize(board->layer->getBubblesNumber(FILTER_COLOR));
}
BENCHMARK(BM_BubblesNumber);

void BM_RandomBubbleKey(benchmark::State& state) {
    auto board = fullBoard();
    for (auto _ : state)
        benchmark::DoNotOptimize(board->layer->getRandomBubbleKey(FILTER_COLOR));
}
BENCHMARK(BM_RandomBubbleKey);

void BM_RemoveSpecialKey(benchmark::State& state) {
    auto board = fullBoard();
    std::vector<int> keys;
    for (int k = 0; k < 390; k += 3)
        keys.push_back(k);
    std::vector<int> list;
    list.reserve(keys.size());
    for (auto _ : state) {
        list = keys;
        board->layer->removeSpecialKey(list, FILTER_SEVEN_COLOR);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_RemoveSpecialKey);

void BM_LastRowBubbleType(benchmark::State& state) {
    auto board = fullBoard();
    for (auto _ : state) {
        benchmark::DoNotOptimize(board->layer->getLastRowBubbleType(FILTER_COLOR, 2));
    }
}
BENCHMARK(BM_LastRowBubbleType);

void BM_CheckBubbleIsMapHave(benchmark::State& state) {
    auto board = fullBoard();
    for (auto _ : state)
        benchmark::DoNotOptimize(board->layer->checkBubbleIsMapHave(6));
}
BENCHMARK(BM_CheckBubbleIsMapHave);

void BM_BubbleAtPoint(benchmark::State& state) {
    auto board = fullBoard();
    const pw::Vec2 point = board->layer->getBubble(395)->homePosition + pw::Vec2(3, 4);
    for (auto _ : state)
        benchmark::DoNotOptimize(board->layer->getBubbleToMapKey(point));
}
BENCHMARK(BM_BubbleAtPoint);

void BM_GridBottomCheck(benchmark::State& state) {
    auto board = fullBoard();
    for (auto _ : state) {
        board->layer->BubbleMapGridCheck();
        benchmark::DoNotOptimize(board->layer->getMapRows());
    }
}
BENCHMARK(BM_GridBottomCheck);

// Seating a stopped shot: the nearest free cell of the whole board, the placeholder replaced,
// a body and a spring made; the cell is emptied again (its body removed) each time, and the
// world takes in the new body as the frame's step would.
void BM_SeatShot(benchmark::State& state) {
    auto board = fullBoard();
    GameLayer* layer = board->layer;
    const int key = 385;
    layer->getBubble(key)->changeBubble(0, 0, layer, nullptr, false, false);
    const pw::Vec2 at = layer->getBubble(key)->homePosition + pw::Vec2(5, 8);
    for (auto _ : state) {
        bubble* shot = bubble::create(3, 0, -1, at, MOVE_SHOOT);
        shot->targetKey = key - 10;
        benchmark::DoNotOptimize(layer->setBubbleToMap(shot));
        shot->changeBubble(0, 0, layer, nullptr, false, false);
        // The frame's step would take in the new body; a step of no time does only that.
        layer->getPhysicsWorld()->Step(0, 3, 2);
    }
}
BENCHMARK(BM_SeatShot);

// Where a cell of a turned wheel is on the screen.
void BM_GridPosOnWheel(benchmark::State& state) {
    pwtest::BoardTest board;
    board.layOut({{6, 6, 6}, {6, 27, 6}, {6, 6, 6}}, 1);
    board.layer->getWheelBody()->SetTransform(board.layer->getWheelBody()->GetPosition(), 0.7f);
    for (auto _ : state)
        benchmark::DoNotOptimize(board.layer->getBBGridPos(52));
}
BENCHMARK(BM_GridPosOnWheel);

// 20 rows of 10 bubbles, each on its spring, and a shot. Argument 0: the field is kept awake
// (as just after a hit) and the shot flies up toward it, starting again before it gets there.
// Argument 1: the same, but the shot rattles among the bubbles without ever landing (contacts
// are not served), the worst a frame can be. Argument 2: the field at rest is left to fall
// asleep, as it does once it has been still for half a second, while the shot flies.
void BM_PhysicsStep(benchmark::State& state) {
    const bool rattling = state.range(0) == 1;
    const bool keepAwake = state.range(0) != 2;
    pwtest::BoardTest board;
    board.boardTopY = 1100;             // a tall screen, so that all 20 rows are in reach
    board.config.bubbleRadius = 22.5f;  // the shipped size: ten cells and a half fit the width
    board.layOut(std::vector<std::vector<int>>(20, std::vector<int>(10, 6)));
    GameLayer* layer = board.layer;
    std::vector<b2Body*> bodies;
    for (int k = 0; k < layer->getCellCount(); ++k) {
        bubble* b = layer->getBubble(k);
        if (b->type <= 0) continue;
        b->addB2Body(false, false);
        b->addB2Joint(layer->getAnchorBody(), false);
        bodies.push_back(b->physicsBody);
    }
    const pw::Vec2 start(240, 210);
    bubble* shot = bubble::create(3, 0, -1, start, MOVE_SHOOT);
    shot->addB2Body(false, true);
    shot->physicsBody->ApplyLinearImpulseToCenter(b2Vec2(60, 170), true);
    const b2Vec2 velocity = shot->physicsBody->GetLinearVelocity();
    layer->getMovingList().push_back(shot);
    layer->setShotInFlight(!rattling);
    const float lowestRow = layer->getBubble(19 * 10)->homePosition.y;
    for (auto _ : state) {
        if (!rattling && shot->physicsBody->GetPosition().y * 20 > lowestRow - 100) {
            shot->physicsBody->SetTransform(toMeters(start), 0);
            shot->physicsBody->SetLinearVelocity(velocity);
        }
        if (keepAwake) {
            for (b2Body* body : bodies)
                body->SetAwake(true);
        }
        layer->stepPhysicsWorld(1.f / 60);
    }
    state.counters["sprung"] = static_cast<double>(bodies.size());
    int awake = 0;
    for (b2Body* body : bodies)
        awake += body->IsAwake() ? 1 : 0;
    state.counters["awake"] = awake;
}
BENCHMARK(BM_PhysicsStep)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
