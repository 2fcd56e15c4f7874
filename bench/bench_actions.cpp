// One frame of actions on a busy screen: 1,000 nodes, each looping a sequence of a move, a
// scale, a fade and a wait.

#include <benchmark/benchmark.h>

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/Harness.h"

namespace {

constexpr int kNodes = 1000;

/// A running scene of kNodes nodes whose loops are out of step with each other.
void populate() {
    pw::Scene* scene = pw::Scene::create();
    pw::Director::getInstance()->runWithScene(scene);
    for (int i = 0; i < kNodes; ++i) {
        pw::Node* node = pw::Node::create();
        scene->addChild(node);
        float len = 0.1f + 0.001f * (i % 50);
        node->runAction(pw::RepeatForever::create(pw::Sequence::create(
            pw::MoveBy::create(len, pw::Vec2(10, 5)), pw::ScaleTo::create(len, 1.2f),
            pw::FadeTo::create(len, 100), pw::DelayTime::create(len))));
    }
    pw::Director::getInstance()->mainLoop(pwtest::Harness::kFrame);
}

void BM_ActionManagerUpdate(benchmark::State& state) {
    pwtest::Harness harness;
    populate();
    pw::ActionManager* manager = pw::Director::getInstance()->getActionManager();
    for (auto _ : state)
        manager->update(pwtest::Harness::kFrame);
    state.counters["actions"] = kNodes;
}
BENCHMARK(BM_ActionManagerUpdate)->Unit(benchmark::kMicrosecond);

void BM_DirectorFrameWithActions(benchmark::State& state) {
    pwtest::Harness harness;
    populate();
    pw::Director* director = pw::Director::getInstance();
    for (auto _ : state)
        director->mainLoop(pwtest::Harness::kFrame);
}
BENCHMARK(BM_DirectorFrameWithActions)->Unit(benchmark::kMicrosecond);

}  // namespace
