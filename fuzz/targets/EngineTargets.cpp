// Fuzz targets for the runtime's readers: layouts, animations, particles, sprite sheets,
// bitmap fonts and pictures. What loads is also used: drawn, cloned, animated.

#include <json/json.h>

#include <memory>
#include <string>

#include "engine/armature/Armature.h"
#include "engine/base/JsonText.h"
#include "engine/base/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/BMFont.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/LayoutReader.h"
#include "fuzz/targets/EntryPoints.h"
#include "fuzz/targets/FuzzRuntime.h"

namespace fuzz {

namespace {

// Runs arbitrary bytes through the engine's readers and uses whatever loads. Each target prepares
// the runtime, hands the input over as a string or byte vector, and works the result: scenes are
// drawn, fonts rasterised, pictures encoded again. Input that a reader rejects is an ordinary
// outcome and also returns 0. Since many inputs share one process, each target ends by draining
// the autorelease pool, and those that fill shared managers or caches empty them too, so that no
// input affects the next.
std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Visits the whole tree from the identity transform at full opacity (255), with a new renderer for
// each call.
void draw(pw::Node* node) {
    pw::NullRenderer renderer;
    node->visit(&renderer, pw::AffineTransform::identity(), 255);
}

}  // namespace

int layoutFile(const uint8_t* data, size_t size) {
    prepareRuntime();
    if (pw::ui::Widget* w =
            pw::ui::LayoutReader::widgetFromJsonString(text(data, size), "f.ExportJson")) {
        draw(w);
        // The original stays alive until the pool drains, so the copy is made and drawn beside it.
        if (pw::ui::Widget* copy = w->clone()) draw(copy);
    }
    pw::AutoreleasePool::getInstance().drain();
    return 0;
}

int armatureFile(const uint8_t* data, size_t size) {
    prepareRuntime();
    pw::ArmatureDataManager* manager = pw::ArmatureDataManager::getInstance();
    const std::string input = text(data, size);
    if (manager->addArmatureData(input, "f.ExportJson")) {
        Json::Value doc;
        // The input is parsed a second time here because the armature names are needed to create
        // anything from the loaded data.
        pw::parseJsonText(input, doc);
        // Indexing a JSON value that is not an object by name is an error in JsonCpp, hence the
        // test. A missing list gives null, which isArray() turns into no passes of the loop.
        const Json::Value& list = doc.isObject() ? doc["armatures"] : Json::Value::nullSingleton();
        // The limits bound the time per input: at most 8 armatures, 4 movements each and 20 steps
        // per movement, or 640 updates.
        for (Json::ArrayIndex i = 0; list.isArray() && i < list.size() && i < 8; ++i) {
            if (!list[i].isObject() || !list[i]["name"].isString()) continue;
            pw::Armature* a = pw::Armature::create(list[i]["name"].asString());
            if (!a) continue;
            for (int m = 0; m < a->getAnimation()->getMovementCount() && m < 4; ++m) {
                a->getAnimation()->playWithIndex(m);
                // Twenty steps of 1/30 s play about 0.67 s of the movement before its pose is
                // drawn.
                for (int k = 0; k < 20; ++k)
                    a->update(1.0f / 30);
                draw(a);
            }
        }
    }
    // Drained first, so the autoreleased armatures are let go while the manager with their data
    // still exists.
    pw::AutoreleasePool::getInstance().drain();
    pw::ArmatureDataManager::destroyInstance();
    return 0;
}

int particleFile(const uint8_t* data, size_t size) {
    prepareRuntime();
    pw::ParticleConfig config;
    if (pw::ParticleSystem::parsePlist(text(data, size), "f.plist", &config)) {
        pw::ParticleSystem* ps = pw::ParticleSystem::createWithConfig(config);
        // Thirty steps of 1/30 s simulate one second, drawn after every step. The test of ps skips
        // the loop when no system was created.
        for (int k = 0; ps && k < 30; ++k) {
            ps->update(1.0f / 30);
            draw(ps);
        }
    }
    pw::AutoreleasePool::getInstance().drain();
    return 0;
}

int spriteSheet(const uint8_t* data, size_t size) {
    prepareRuntime();
    const std::string input = text(data, size);
    // The picture the sheet names is there, so that its frames are read too.
    Json::Value doc;
    if (pw::parseJsonText(input, doc) && doc.isObject() && doc["meta"].isObject() &&
        doc["meta"]["image"].isString()) {
        // Must happen before the sheet is loaded. The key joins the sheet's folder and the
        // picture's name: "a.png" in the sheet becomes "f/a.png", next to "f/sheet.json".
        pw::TextureCache::getInstance()->addTexture("f/" + doc["meta"]["image"].asString(),
                                                    pw::Texture2D::create(64, 64));
    }
    pw::FileUtils* files = pw::FileUtils::getInstance();
    // Serves the input from the file cache under this name, so the sheet goes through the ordinary
    // loading path without a file on disk.
    files->setCacheFileData("f/sheet.json", std::vector<unsigned char>(data, data + size));
    pw::SpriteFrameCache* cache = pw::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("f/sheet.json");
    files->clearCacheFiles();
    // Frames and textures sit in shared caches; left there, they could satisfy a lookup made by a
    // later input.
    cache->removeSpriteFrames();
    pw::TextureCache::getInstance()->removeAllTextures();
    pw::AutoreleasePool::getInstance().drain();
    return 0;
}

int bitmapFont(const uint8_t* data, size_t size) {
    prepareRuntime();
    if (auto font = pw::BMFont::parse(text(data, size), "")) {
        // Every glyph drawn from a real page picture, off screen.
        pw::Texture2D* page = pw::Texture2D::create(64, 64, pw::Color4B(255, 255, 255, 255));
        pw::SoftwareRenderer renderer;
        pw::FrameInfo frame;
        frame.frameSize = frame.designSize = pw::Size(64, 64);
        renderer.beginFrame(frame);
        // Covers code points 0 to 255; those the font lacks give null and are skipped.
        for (uint32_t cp = 0; cp < 256; ++cp) {
            const pw::BMGlyph* g = font->glyph(cp);
            if (!g) continue;
            pw::QuadCommand q;
            q.texture = page;
            q.texRect = g->rect;
            // Kerning is looked up with the next code point, so 65 is paired with 66, and the
            // result shifts the glyph sideways. Position and size come from the font data, so a
            // quad need not fit the 64 by 64 frame.
            q.rect = pw::Rect(g->xOffset + font->kerning(cp, cp + 1), g->yOffset,
                              g->rect.size.width, g->rect.size.height);
            q.color = pw::Color4B(255, 255, 255, 255);
            renderer.drawQuad(q);
        }
        renderer.endFrame();
    }
    pw::AutoreleasePool::getInstance().drain();
    return 0;
}

int pngFile(const uint8_t* data, size_t size) {
    prepareRuntime();
    if (pw::Texture2D* t =
            pw::Texture2D::createWithPNG(std::vector<unsigned char>(data, data + size))) {
        // Both results are dropped; the calls are there to read every decoded picture back and run
        // it through the encoder.
        t->getPixels();
        t->encodePNG();
    }
    pw::AutoreleasePool::getInstance().drain();
    return 0;
}

}  // namespace fuzz
