/*
 * Turns a picture name into a texture and a source rectangle, and draws all of it or a strip from
 * one side. A frame name is tried in the sprite-frame cache first; other names, and frames not
 * found, go through the layout folder to the texture cache. Every change of texture passes through
 * one private setter that swaps the references, so copies share the texture and each holds its own
 * reference.
 */
#include "engine/ui/Picture.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrame.h"

namespace pw::ui {
namespace {
std::string gLayoutFolder = "res/ui/";
}

void setLayoutFolder(const std::string& folder) {
    gLayoutFolder = folder;
    // An empty folder stays empty, which turns the folder lookup off in resolveLayoutPath.
    if (!gLayoutFolder.empty() && gLayoutFolder.back() != '/') gLayoutFolder += '/';
}

const std::string& getLayoutFolder() {
    return gLayoutFolder;
}

std::string resolveLayoutPath(const std::string& name) {
    if (!gLayoutFolder.empty() && !name.empty() && name[0] != '/') {
        std::string inFolder = gLayoutFolder + name;
        if (FileUtils::getInstance()->isFileExist(inFolder)) return inFolder;
    }
    return name;
}

Picture::Picture(const Picture& other) {
    *this = other;
}

Picture& Picture::operator=(const Picture& other) {
    if (this != &other) {
        name_ = other.name_;
        type_ = other.type_;
        set(other.texture_, other.rect_);
    }
    return *this;
}

Picture::~Picture() {
    set(nullptr, Rect());
}

void Picture::set(Texture2D* texture, const Rect& rect) {
    // Retaining before releasing keeps the texture alive when the new one is the one already held.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    rect_ = texture ? rect : Rect();
}

void Picture::clear() {
    name_.clear();
    set(nullptr, Rect());
}

bool Picture::load(const std::string& name, TextureResType type) {
    // Kept even when loading fails, so getName still tells what was asked for.
    name_ = name;
    type_ = type;
    if (name.empty()) {
        set(nullptr, Rect());
        return false;
    }
    if (type == TextureResType::PLIST) {
        if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
            set(frame->getTexture(), frame->getRect());
            return !empty();
        }
    }
    std::string path = resolveLayoutPath(name);
    // Checked ahead of addImage so that a missing frame is reported as a frame, not as a file.
    if (type == TextureResType::PLIST && !TextureCache::getInstance()->getTextureForKey(path) &&
        !FileUtils::getInstance()->isFileExist(path)) {
        logWarn("widget picture: sprite frame '%s' not found", name.c_str());
        set(nullptr, Rect());
        return false;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(path);  // logs when missing
    set(texture,
        texture ? Rect(0, 0, float(texture->getWidth()), float(texture->getHeight())) : Rect());
    return texture != nullptr;
}

void Picture::draw(Renderer* renderer, const AffineTransform& transform, const Rect& dst,
                   const Color4B& color, float fraction, bool fromRight) const {
    if (!renderer || !texture_) return;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (fraction <= 0 || dst.size.width <= 0 || dst.size.height <= 0) return;
    QuadCommand q;
    q.texture = texture_;
    q.texRect = rect_;
    q.rect = dst;
    // Source and target shrink together, so the picture is uncovered rather than squeezed. For a
    // source 100 wide, a target 200 wide and a fraction of 0.25, the widths become 25 and 50; from
    // the right, the origins move by 75 and 150.
    q.texRect.size.width *= fraction;
    q.rect.size.width *= fraction;
    if (fromRight) {
        q.texRect.origin.x += rect_.size.width - q.texRect.size.width;
        q.rect.origin.x += dst.size.width - q.rect.size.width;
    }
    q.transform = transform;
    q.color = color;
    renderer->drawQuad(q);
}

}  // namespace pw::ui
