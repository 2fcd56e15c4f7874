// Sprite frames and their cache, loaded from the JSON sprite-sheet files.
#include "engine/scene/SpriteFrame.h"

#include <json/json.h>

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/base/Numbers.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"

namespace pw {

// Reads sprite-sheet JSON into frames, each a texture rectangle with an original size and an
// offset, and keeps them by name in one cache. Adding a sheet and reloading it share load(); a
// reload copies new pictures into the cached frames through assign(), which raises their revision
// so that sprites holding them can notice. A frame holds a reference on its texture, and the cache
// holds one on each frame. A frame from create() is autoreleased, so whoever keeps it must retain
// it.
SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    auto* frame = new SpriteFrame();
    frame->texture_ = texture;
    if (texture) texture->retain();
    frame->rect_ = rect;
    frame->originalSize_ = rect.size;
    frame->autorelease();
    return frame;
}

void SpriteFrame::assign(const SpriteFrame& other) {
    if (&other == this) return;
    // Both frames may share one texture; retaining first keeps it alive through the release below.
    if (other.texture_) other.texture_->retain();
    if (texture_) texture_->release();
    texture_ = other.texture_;
    rect_ = other.rect_;
    originalSize_ = other.originalSize_;
    offset_ = other.offset_;
    ++revision_;
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // Never deleted, so no frame or texture is released while static objects are being destroyed
    // at exit.
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return cache;
}

namespace {

// Keeps the trailing slash: "ui/main.json" gives "ui/", and a bare "main.json" gives an empty
// string.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A missing or non-numeric value counts as 0. `v` must be an object, since JsonCpp rejects a key
// lookup on other non-null values; the callers check that first.
float number(const Json::Value& v, const char* key) {
    const Json::Value& n = v[key];
    return n.isNumeric() ? fileNumber(n.asDouble(), 0.0f) : 0.0f;
}

}  // namespace

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetFile) {
    if (loadedSheets_.count(sheetFile)) return true;
    return load(sheetFile, false);
}

bool SpriteFrameCache::reloadSpriteFramesWithFile(const std::string& sheetFile) {
    return load(sheetFile, true);
}

// A failure up to the texture check leaves the frames and the list of loaded sheets unchanged, so
// a later add tries the file again. Bad single frames are skipped and do not fail the load.
bool SpriteFrameCache::load(const std::string& sheetFile, bool over) {
    std::string text = FileUtils::getInstance()->getStringFromFile(sheetFile);
    if (text.empty()) {
        logWarn("sprite sheet '%s' not found", sheetFile.c_str());
        return false;
    }
    Json::Value root;
    if (!parseJsonText(text, root) || !root.isObject() || !root["frames"].isObject()) {
        logWarn("sprite sheet '%s' is malformed", sheetFile.c_str());
        return false;
    }
    std::string image = root["meta"].isObject() && root["meta"]["image"].isString()
                            ? root["meta"]["image"].asString()
                            : std::string();
    if (image.empty()) {
        logWarn("sprite sheet '%s' names no picture", sheetFile.c_str());
        return false;
    }
    // The picture's name is relative to the sheet: "main.png" named in "ui/main.json" loads
    // "ui/main.png".
    Texture2D* texture = TextureCache::getInstance()->addImage(folderOf(sheetFile) + image);
    if (!texture) return false;
    const Json::Value& frames = root["frames"];
    for (const std::string& name : frames.getMemberNames()) {
        const Json::Value& f = frames[name];
        if (!f.isObject() || !f["frame"].isObject()) continue;
        const Json::Value& r = f["frame"];
        Rect rect(number(r, "x"), number(r, "y"), number(r, "w"), number(r, "h"));
        // Clamp to the picture so that a bad sheet can never read outside the texture.
        if (rect.origin.x < 0 || rect.origin.y < 0 || rect.size.width < 0 || rect.size.height < 0 ||
            rect.getMaxX() > texture->getWidth() || rect.getMaxY() > texture->getHeight()) {
            logWarn("sprite sheet '%s': frame '%s' lies outside its picture", sheetFile.c_str(),
                    name.c_str());
            // The frame is left out whole, not cut down: in a picture 256 wide, x 200 with w 60
            // reaches 260. On a reload, a cached frame of that name keeps its former picture.
            continue;
        }
        SpriteFrame* frame = SpriteFrame::create(texture, rect);
        if (f["sourceSize"].isObject()) {
            frame->setOriginalSize(
                Size(number(f["sourceSize"], "w"), number(f["sourceSize"], "h")));
        }
        if (f["offset"].isObject()) {
            frame->setOffset(Vec2(number(f["offset"], "x"), number(f["offset"], "y")));
        }
        // A plain add puts a new frame object under the name instead, so sprites holding the
        // former one go on showing it.
        SpriteFrame* had = over ? getSpriteFrameByName(name) : nullptr;
        if (had) {
            had->assign(*frame);
        } else {
            addSpriteFrame(frame, name);
        }
    }
    loadedSheets_.insert(sheetFile);
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& sheetFile) const {
    return loadedSheets_.count(sheetFile) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Retained before the slot is released, as the same frame may be added again under its name. A
    // new name starts with a null slot.
    frame->retain();
    SpriteFrame*& slot = frames_[name];
    if (slot) slot->release();
    slot = frame;
}

// The pointer is not retained for the caller; it can go stale once the name is replaced or the
// cache emptied.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrames() {
    for (auto& kv : frames_)
        kv.second->release();
    frames_.clear();
    // Forgotten along with the frames, or a later add would return true without loading anything.
    loadedSheets_.clear();
}

}  // namespace pw
