// Damaged layout, animation, sprite sheet and particle files: truncated and byte-flipped copies of
// good files load (or fail to load) without a crash, a hang or a sanitizer report.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/armature/Armature.h"
#include "engine/base/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/LayoutReader.h"
#include "tests/support/Harness.h"

using namespace pw;

namespace {

// Feeds damaged copies of three small files to their loaders and then uses whatever came out. One
// random generator drives damage() through all rounds, so a failing round depends on those before
// it. A layout that loads is drawn and cloned, an armature is played and drawn, and a particle
// file that parses is run and drawn. A second test gives the JSON loaders input nested far too
// deep and expects each to refuse it.
const char* kLayout = R"({"sheets": ["a.json"], "root": {"type": "Panel", "size": [480, 800],
  "clipping": true, "backgroundImage": "bg.png", "children": [
  {"type": "Button", "name": "b", "position": [10, 10], "normal": "n.png", "title": {"text": "A", "font": "f.fnt"}},
  {"type": "ListView", "name": "l", "size": [100, 100], "itemMargin": 4, "direction": "horizontal",
   "children": [{"type": "ImageView", "image": {"file": "x.png"}}, {"type": "Text", "text": "t"}]},
  {"type": "PageView", "size": [50, 50], "children": [{"type": "Panel"}, {"type": "LoadingBar", "percent": 50}]},
  {"type": "TextBMFont", "text": "9", "font": "n.fnt", "scale": [2, -1], "rotation": 400}]}})";

// Holds a child bone, a looping movement, a display of -1 and a scale of 0, so damage starts from
// a file that already uses unusual values.
const char* kAnimation = R"({"frameRate": 30, "armatures": [{"name": "f", "bones": [
  {"name": "a", "position": [1, 2], "displays": ["x.png"]}, {"name": "b", "parent": "a", "scale": 2}],
  "movements": [{"name": "m", "duration": 5, "loop": true, "bones": {
    "a": [{"frame": 0, "x": 1, "display": 0}, {"frame": 5, "rotation": 90, "display": -1}],
    "b": [{"frame": 2, "scaleX": 0, "opacity": 10}]}}]}]})";

const char* kParticles = R"(<?xml version="1.0"?><plist version="1.0"><dict>
  <key>maxParticles</key><integer>50</integer><key>duration</key><real>0.1</real>
  <key>particleLifespan</key><real>0.05</real><key>emitterType</key><integer>1</integer>
  <key>maxRadius</key><real>20</real><key>rotatePerSecond</key><real>90</real>
  <key>startParticleSize</key><real>4</real><key>positionType</key><integer>2</integer>
</dict></plist>)";

// Needs a non-empty good text, since each case takes a remainder by the size. Returns a copy that
// is cut short, has up to 8 bytes overwritten, or has up to 39 of its own bytes inserted again.
std::string damage(const std::string& good, std::mt19937& rng) {
    std::string s = good;
    switch (rng() % 3) {
        case 0:
            s.resize(rng() % s.size());
            break;
        case 1:
            for (int i = 0, n = 1 + int(rng() % 8); i < n; ++i)
                s[rng() % s.size()] = char(rng() % 256);
            break;
        default: {
            size_t at = rng() % s.size();
            s.insert(at, s.substr(rng() % s.size(), rng() % 40));
            break;
        }
    }
    return s;
}

}  // namespace

TEST(DamagedFiles, LoadWithoutACrash) {
    pwtest::Harness h;
    std::mt19937 rng(7);
    NullRenderer r;
    for (int i = 0; i < 1500; ++i) {
        if (ui::Widget* w =
                ui::LayoutReader::widgetFromJsonString(damage(kLayout, rng), "f.ExportJson")) {
            w->visit(&r, AffineTransform::identity(), 255);
            w->clone();
        }
        ArmatureDataManager::getInstance()->addArmatureData(damage(kAnimation, rng),
                                                            "f.ExportJson");
        // The result of the load is not looked at, so create must give a usable object even for an
        // armature that failed to load.
        Armature* a = Armature::create("f");
        a->getAnimation()->playWithIndex(0);
        for (int k = 0; k < 8; ++k)
            a->update(1.0f / 30);
        a->visit(&r, AffineTransform::identity(), 255);
        ParticleConfig c;
        if (ParticleSystem::parsePlist(damage(kParticles, rng), "f.plist", &c)) {
            ParticleSystem* ps = ParticleSystem::createWithConfig(c);
            // Eight steps cover about 0.27 s, past the intact file's duration of 0.1 s plus its
            // lifespan of 0.05 s.
            for (int k = 0; k < 8; ++k)
                ps->update(1.0f / 30);
            ps->visit(&r, AffineTransform::identity(), 255);
        }
        // Releases what the round left in the pool; w, a and ps are not used after this.
        AutoreleasePool::getInstance().drain();
    }
    // The manager is shared by the whole process, so its data must not reach later tests.
    ArmatureDataManager::destroyInstance();
    SUCCEED();
}

TEST(DamagedFiles, DeepNestingIsRefusedNotFollowed) {
    pwtest::Harness h;
    // The brackets balance, so the text is well-formed JSON and only its depth is extreme.
    std::string deep = "{\"frames\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    std::string path = h.dir().write("deep.json", deep);
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path));
    EXPECT_EQ(ui::LayoutReader::widgetFromJsonString(deep, "deep.ExportJson"), nullptr);
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureData(deep, "deep.ExportJson"));
    EXPECT_TRUE(h.logged("sprite sheet"));
    ArmatureDataManager::destroyInstance();
}
