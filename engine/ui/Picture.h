#pragma once
// The picture a widget shows: a picture file or a sprite frame of a loaded sheet, held with its
// texture and source rectangle. Widget files and fonts are looked up in the layout folder first.

#include <string>

#include "engine/base/Types.h"
#include "engine/render/Renderer.h"

namespace pw {
class Texture2D;
}

namespace pw::ui {

/// Where a picture name points: a file (LOCAL) or a frame of a loaded sprite sheet (PLIST).
enum class TextureResType { LOCAL, PLIST };

/// The folder that layout files, and the pictures and fonts they name, are read from first
/// ("res/ui/" unless set).
void setLayoutFolder(const std::string& folder);
const std::string& getLayoutFolder();
/// `name` inside the layout folder when that file exists there, else `name` unchanged.
std::string resolveLayoutPath(const std::string& name);

class Picture {
public:
    Picture() = default;
    Picture(const Picture& other);
    Picture& operator=(const Picture& other);
    ~Picture();

    /// Loads a picture; false (a log line, and an empty picture) when it cannot be found.
    /// A frame name missing from the sprite-frame cache falls back to a file of that name.
    bool load(const std::string& name, TextureResType type);
    void clear();
    bool empty() const { return texture_ == nullptr; }
    const std::string& getName() const { return name_; }
    TextureResType getType() const { return type_; }
    Texture2D* getTexture() const { return texture_; }
    Size getSize() const { return rect_.size; }

    /// Draws the left (or right) `fraction` of the picture stretched over `dst`'s matching part.
    void draw(Renderer* renderer, const AffineTransform& transform, const Rect& dst,
              const Color4B& color, float fraction = 1, bool fromRight = false) const;

private:
    void set(Texture2D* texture, const Rect& rect);

    std::string name_;
    TextureResType type_ = TextureResType::LOCAL;
    Texture2D* texture_ = nullptr;  // retained
    Rect rect_;                     // in texture pixels, origin top-left
};

}  // namespace pw::ui
