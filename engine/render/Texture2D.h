#pragma once
// A picture in memory: RGBA, 8 bits a channel, rows top to bottom. Render back ends keep
// their own copy (a GPU texture) in the cache slot and refresh it when the version changes.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace pw {

class Texture2D : public Ref {
public:
    /// A PNG file held in memory; nullptr when its header is not a readable PNG of a sane
    /// size. The pixels are decoded on first use, so a program that never draws (the headless
    /// driver) never pays for decoding; a picture whose data turns out damaged then reads as
    /// transparent, with a log line.
    static Texture2D* createWithPNG(const std::vector<unsigned char>& bytes);
    /// A texture of the given size, filled with `fill` (autoreleased).
    static Texture2D* create(int width, int height, const Color4B& fill = Color4B(0, 0, 0, 0));
    /// The same, but the caller owns its one reference and releases it: for owners that keep
    /// a picture for good and must not depend on the autorelease pool being drained.
    static Texture2D* createOwned(int width, int height, const Color4B& fill = Color4B(0, 0, 0, 0));

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    const std::vector<uint8_t>& getPixels() const {
        decode();
        return pixels_;
    }
    /// Writable pixels; call markChanged() after changing them.
    std::vector<uint8_t>& mutablePixels() {
        decode();
        return pixels_;
    }
    void markChanged() { ++version_; }
    uint64_t getVersion() const { return version_; }
    Color4B getPixel(int x, int y) const;
    void setPixel(int x, int y, const Color4B& c);

    /// Encodes the pixels as a PNG; empty on failure.
    std::vector<unsigned char> encodePNG() const;
    bool savePNG(const std::string& path) const;

    /// Name the texture was loaded under (empty for made ones).
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    /// Back-end cache slot: what a renderer uploaded, and for which version.
    struct BackendCache {
        std::shared_ptr<void> handle;
        uint64_t version = 0;
        const void* owner = nullptr;
    };
    BackendCache& backendCache() const { return cache_; }

private:
    Texture2D() = default;
    /// Turns the PNG bytes still held into pixels (a no-op once done).
    void decode() const {
        if (!png_.empty()) decodePNG();
    }
    void decodePNG() const;

    int width_ = 0;
    int height_ = 0;
    mutable std::vector<uint8_t> pixels_;
    mutable std::vector<unsigned char> png_;  // the file, until its pixels are first needed
    uint64_t version_ = 1;
    std::string name_;
    mutable BackendCache cache_;
};

/// Textures loaded by file name through FileUtils, kept for reuse.
class TextureCache {
public:
    static TextureCache* getInstance();
    /// The texture of a PNG file, loaded on first use; nullptr (and a log line) when missing.
    Texture2D* addImage(const std::string& name);
    /// A texture made in code, registered under `name` (replaces an earlier one).
    void addTexture(const std::string& name, Texture2D* texture);
    Texture2D* getTextureForKey(const std::string& name) const;
    void removeAllTextures();

private:
    std::unordered_map<std::string, Texture2D*> textures_;
};

}  // namespace pw
