#pragma once
// A rectangle of a texture that a sprite shows, and the cache of frames by name, loaded from
// sprite-sheet files (JSON with a "frames" map; see docs/formats.md).

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace pw {

class Texture2D;

class SpriteFrame : public Ref {
public:
    /// `rect` is in texture pixels, origin at the texture's top-left.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    ~SpriteFrame() override;
    Texture2D* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    /// Size of the untrimmed picture, and where the trimmed rect sits inside it.
    const Size& getOriginalSize() const { return originalSize_; }
    void setOriginalSize(const Size& s) { originalSize_ = s; }
    const Vec2& getOffset() const { return offset_; }
    void setOffset(const Vec2& o) { offset_ = o; }
    /// Takes the picture of `other` in place: whoever holds this frame shows the new picture.
    void assign(const SpriteFrame& other);
    /// Counts the pictures this frame has had; sprites showing it look for a change.
    unsigned getRevision() const { return revision_; }

private:
    SpriteFrame() = default;
    unsigned revision_ = 0;
    Texture2D* texture_ = nullptr;
    Rect rect_;
    Size originalSize_;
    Vec2 offset_;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    /// Loads a sheet file; false (and a log line) when the file or its picture is missing or
    /// malformed. Loading the same sheet twice does nothing the second time.
    bool addSpriteFramesWithFile(const std::string& sheetFile);
    /// Loads a sheet file even when it was loaded before: frames already in the cache under
    /// the sheet's names take its pictures in place, so sprites and animations showing them
    /// show the new pictures from the next frame on. Loading one sheet over another and back
    /// switches between two looks at run time.
    bool reloadSpriteFramesWithFile(const std::string& sheetFile);
    bool isSpriteFramesWithFileLoaded(const std::string& sheetFile) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// The frame, or nullptr when no loaded sheet has it.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrames();
    size_t frameCount() const { return frames_.size(); }

private:
    bool load(const std::string& sheetFile, bool over);

    std::unordered_map<std::string, SpriteFrame*> frames_;
    std::unordered_set<std::string> loadedSheets_;
};

}  // namespace pw
