// Widgets and animations: loading a layout of 200 widgets, and one frame (update and drawing)
// of 100 playing armatures with 10 bones each.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/armature/Armature.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/LayoutReader.h"
#include "tests/support/Harness.h"

namespace {

// Both benchmarks write their input as JSON text in memory and first register a white 32 x 32
// frame as icon.png, the name that text uses for its images. The layout run parses the same text
// on each pass and drains the autorelease pool within the timed loop. The armature run loads its
// text once into the shared data manager, puts the playing armatures into the running scene and
// times the director's main loop, with a renderer set only for that run. Each run makes its
// Harness before it uses the engine.
void addFrame(const std::string& name) {
    pw::Texture2D* t = pw::Texture2D::create(32, 32, pw::Color4B(255, 255, 255, 255));
    pw::SpriteFrameCache::getInstance()->addSpriteFrame(
        pw::SpriteFrame::create(t, pw::Rect(0, 0, 32, 32)), name);
}

/// The root and 20 panels of 9 widgets each (images, buttons, bars, a list with two rows):
/// 201 widgets.
std::string layoutOf200() {
    std::string s =
        R"({"version": 1, "root": {"type": "Panel", "name": "root", "size": [480, 800], "children": [)";
    for (int p = 0; p < 20; ++p) {
        // JSON allows no comma after the last element, so the comma goes in front of each panel
        // but the first.
        if (p) s += ",";
        s += R"({"type": "Panel", "name": "panel_)" + std::to_string(p) + R"(", "position": [0, )" +
             std::to_string(p * 40) + R"(], "size": [480, 40], "children": [)";
        // Every % stands for the panel's number, which keeps names distinct between panels. The
        // last entry holds three widgets, the list and its two rows, so these seven strings make
        // nine widgets.
        const char* kids[] = {
            R"({"type": "ImageView", "name": "img_%", "image": "icon.png", "position": [20, 20]})",
            R"({"type": "Button", "name": "btn_%", "normal": "icon.png", "pressed": "icon.png", "position": [60, 20]})",
            R"({"type": "LoadingBar", "name": "bar_%", "image": "icon.png", "percent": 40})",
            R"({"type": "Widget", "name": "w_%", "size": [10, 10]})",
            R"({"type": "ImageView", "name": "star_%", "image": "icon.png", "scale": 0.5, "rotation": 10})",
            R"({"type": "Button", "name": "buy_%", "normal": {"frame": "icon.png"}, "bright": false})",
            R"({"type": "ListView", "name": "list_%", "size": [100, 40], "children": [
                 {"type": "Panel", "name": "row_%a", "size": [100, 20]},
                 {"type": "Panel", "name": "row_%b", "size": [100, 20]}]})",
        };
        bool first = true;
        for (const char* k : kids) {
            std::string item = k;
            // Replaces one % at a time until none is left. The digits put in hold no %, so the
            // loop ends; in panel 7, row_%a becomes row_7a.
            for (size_t at; (at = item.find('%')) != std::string::npos;) {
                item.replace(at, 1, std::to_string(p));
            }
            s += (first ? "" : ",") + item;
            first = false;
        }
        s += "]}";
    }
    s += "]}}";
    return s;
}

void BM_LayoutLoad200Widgets(benchmark::State& state) {
    pwtest::Harness harness;
    addFrame("icon.png");
    std::string text = layoutOf200();
    for (auto _ : state) {
        pw::ui::Widget* root = pw::ui::LayoutReader::widgetFromJsonString(text, "bench.ExportJson");
        benchmark::DoNotOptimize(root);
        // Nothing here retains or releases the tree, so the pool is drained on each pass.
        // Otherwise the trees would pile up over the run; the time this takes is part of the
        // result.
        pw::AutoreleasePool::getInstance().drain();
    }
    // A fixed figure, not a count of what was loaded: 1 + 20 x (1 + 9). It has to change together
    // with layoutOf200.
    state.counters["widgets"] = 201;
}
BENCHMARK(BM_LayoutLoad200Widgets)->Unit(benchmark::kMicrosecond);

std::string armatureOf10Bones() {
    std::string bones, keys;
    for (int b = 0; b < 10; ++b) {
        std::string name = "b" + std::to_string(b);
        // Each bone after the first names the one before it as its parent, so the ten form a
        // single chain from b0 to b9.
        std::string parent = b ? "b" + std::to_string(b - 1) : "";
        bones += (b ? "," : "") + std::string(R"({"name": ")") + name + R"(", "parent": ")" +
                 parent + R"(", "position": [4, 6], "displays": ["icon.png"]})";
        // x and rotation are back at 0 in frame 30, the movement's length, so these two join up
        // when it loops.
        keys +=
            (b ? "," : "") + std::string("\"") + name +
            R"(": [{"frame": 0, "x": 0, "rotation": 0}, {"frame": 15, "x": 5, "rotation": 20, "scaleX": 1.2},
                       {"frame": 30, "x": 0, "rotation": 0, "opacity": 128}])";
    }
    return R"({"armatures": [{"name": "bench", "bones": [)" + bones +
           R"(], "movements": [{"name": "wait", "duration": 30, "loop": true, "bones": {)" + keys +
           "}}]}]}";
}

void BM_Frame100Armatures10Bones(benchmark::State& state) {
    pwtest::Harness harness;
    addFrame("icon.png");
    pw::ArmatureDataManager::getInstance()->addArmatureData(armatureOf10Bones(),
                                                            "bench.ExportJson");
    pw::Scene* scene = pw::Scene::create();
    pw::Director::getInstance()->runWithScene(scene);
    for (int i = 0; i < 100; ++i) {
        pw::Armature* a = pw::Armature::create("bench");
        // A grid of 10 by 10, filled row by row: armature 37 stands at (336, 240). The division is
        // of whole numbers, before the conversion to float.
        a->setPosition(float(i % 10) * 48, float(i / 10) * 80);
        scene->addChild(a);
        a->getAnimation()->play("wait");
        // Spreads the armatures over the 30 frames of the movement, so that they are not all at
        // the same point of it.
        a->getAnimation()->gotoAndPlay(i % 30);
    }
    auto renderer = std::make_unique<pw::NullRenderer>();
    // The director takes ownership of the renderer, so this plain pointer is for reading the count
    // only, before setRenderer(nullptr) below.
    pw::NullRenderer* counting = renderer.get();
    pw::Director::getInstance()->setRenderer(std::move(renderer));
    for (auto _ : state)
        pw::Director::getInstance()->mainLoop(pwtest::Harness::kFrame);
    state.counters["quads"] = counting->quads;
    pw::Director::getInstance()->setRenderer(nullptr);
    pw::ArmatureDataManager::destroyInstance();
}
BENCHMARK(BM_Frame100Armatures10Bones)->Unit(benchmark::kMicrosecond);

}  // namespace
