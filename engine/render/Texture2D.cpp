/*
 * Holds pictures as RGBA bytes, which may start as undecoded PNG data, and shares named ones
 * through a cache. createWithPNG() reads only the header, so the size is known at once and the
 * pixels follow on first access. Lifetime is by reference count: create() and createWithPNG()
 * return autoreleased objects, createOwned() leaves one reference with the caller, and the cache
 * retains what it stores.
 */
#include "engine/render/Texture2D.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace pw {
namespace {
// Pictures beyond this side length are refused rather than allocated.
constexpr unsigned kMaxSide = 8192;
}  // namespace

Texture2D* Texture2D::createWithPNG(const std::vector<unsigned char>& bytes) {
    if (bytes.empty()) return nullptr;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return nullptr;
    // Checked before any pixel memory is reserved, so a header claiming a huge size costs nothing.
    bool sane =
        image.width > 0 && image.height > 0 && image.width <= kMaxSide && image.height <= kMaxSide;
    png_image_free(&image);
    if (!sane) return nullptr;
    auto* tex = new Texture2D();
    tex->width_ = static_cast<int>(image.width);
    tex->height_ = static_cast<int>(image.height);
    // Held bytes are what marks the picture as undecoded; pixels_ stays empty until decode() finds
    // them.
    tex->png_ = bytes;
    tex->autorelease();
    return tex;
}

void Texture2D::decodePNG() const {
    std::vector<unsigned char> bytes;
    // Empties png_ first, so damaged data is tried and logged once and the file bytes are freed on
    // return.
    bytes.swap(png_);
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    bool ok = png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) &&
              static_cast<int>(image.width) == width_ && static_cast<int>(image.height) == height_;
    if (ok) {
        // Makes libpng convert whatever the file holds, such as grey or palette, to the four bytes
        // a pixel that pixels_ is sized for.
        image.format = PNG_FORMAT_RGBA;
        ok = png_image_finish_read(&image, nullptr, pixels_.data(), 0, nullptr);
    }
    png_image_free(&image);
    if (!ok) {
        // A failed read may already have written some rows, so they are wiped.
        std::fill(pixels_.begin(), pixels_.end(), 0);
        logWarn("picture '%s' has damaged data; shown transparent", name_.c_str());
    }
}

Texture2D* Texture2D::create(int width, int height, const Color4B& fill) {
    Texture2D* tex = createOwned(width, height, fill);
    tex->autorelease();
    return tex;
}

Texture2D* Texture2D::createOwned(int width, int height, const Color4B& fill) {
    auto* tex = new Texture2D();
    // Negative sizes count as zero and give a picture without pixels.
    tex->width_ = std::max(0, width);
    tex->height_ = std::max(0, height);
    tex->pixels_.resize(static_cast<size_t>(tex->width_) * tex->height_ * 4);
    for (size_t i = 0; i < tex->pixels_.size(); i += 4) {
        tex->pixels_[i] = fill.r;
        tex->pixels_[i + 1] = fill.g;
        tex->pixels_[i + 2] = fill.b;
        tex->pixels_[i + 3] = fill.a;
    }
    return tex;
}

Color4B Texture2D::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    decode();
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

// Does not raise the version; callers use markChanged() when done, once for a whole batch. Points
// outside are ignored.
void Texture2D::setPixel(int x, int y, const Color4B& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Has to come before the write, or a later decode would replace the new pixel.
    decode();
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

std::vector<unsigned char> Texture2D::encodePNG() const {
    if (width_ == 0 || height_ == 0) return {};
    decode();
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // Without a buffer, libpng only reports the size needed; the second call does the writing and
    // sets the size actually used.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels_.data(), 0, nullptr))
        return {};
    std::vector<unsigned char> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels_.data(), 0, nullptr)) {
        return {};
    }
    out.resize(size);
    return out;
}

bool Texture2D::savePNG(const std::string& path) const {
    std::vector<unsigned char> bytes = encodePNG();
    if (bytes.empty()) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing flushes the buffered bytes, so a full disk may show only here. fclose() stands first
    // so that it runs even after a short write.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

TextureCache* TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();
    return cache;
}

Texture2D* TextureCache::addImage(const std::string& name) {
    if (Texture2D* t = getTextureForKey(name)) return t;
    std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(name);
    Texture2D* tex = Texture2D::createWithPNG(bytes);
    if (!tex) {
        // Failures are not remembered, so the next request for this name reads the file again.
        logWarn("texture '%s' %s", name.c_str(),
                bytes.empty() ? "not found" : "is not a readable PNG");
        return nullptr;
    }
    tex->setName(name);
    addTexture(name, tex);
    return tex;
}

void TextureCache::addTexture(const std::string& name, Texture2D* texture) {
    if (!texture) return;
    // Retained before the old entry is released, so that registering the same texture again cannot
    // destroy it.
    texture->retain();
    Texture2D*& slot = textures_[name];
    if (slot) slot->release();
    slot = texture;
}

// The pointer is borrowed: a caller keeping it past a replacement or removeAllTextures() needs its
// own reference.
Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeAllTextures() {
    for (auto& entry : textures_)
        entry.second->release();
    textures_.clear();
}

}  // namespace pw
