#pragma once
// A picture being painted: premultiplied RGBA floats, rows top to bottom, y pointing down.
// Painting in floats keeps gradients smooth; pixels are rounded to bytes only when saved.

#include <string>
#include <vector>

namespace artgen {

/// A straight (not premultiplied) colour, channels 0 to 1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
};

/// A colour from 0..255 channels (how palettes are written down).
constexpr Color rgb(int r, int g, int b, float a = 1) {
    return Color(r / 255.0f, g / 255.0f, b / 255.0f, a);
}
Color mix(const Color& a, const Color& b, float t);
Color lighten(const Color& c, float t);  // towards white
Color darken(const Color& c, float t);   // towards black
Color withAlpha(const Color& c, float a);
/// Hue 0..360, saturation and value 0..1.
Color hsv(float h, float s, float v, float a = 1);

struct Pixel {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied
};

class Image {
public:
    Image() = default;
    Image(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    Pixel& at(int x, int y) { return px_[static_cast<size_t>(y) * width_ + x]; }
    const Pixel& at(int x, int y) const { return px_[static_cast<size_t>(y) * width_ + x]; }

    /// Source-over of a straight colour with the given coverage (0 to 1).
    void blend(int x, int y, const Color& c, float coverage);
    /// Adds light: colour times coverage is added, alpha grows as for source-over.
    void add(int x, int y, const Color& c, float coverage);

    /// Draws `src` with its top-left at (x, y), scaled by `opacity`.
    void draw(const Image& src, int x, int y, float opacity = 1);
    /// Draws `src` scaled to fit a w x h box at (x, y) (area-averaged when shrinking).
    void drawScaled(const Image& src, float x, float y, float w, float h);
    /// Multiplies every pixel's alpha by `mask`'s alpha at the same place.
    void maskWith(const Image& mask);
    /// A blurred copy (three box passes, close to a Gaussian of the given radius).
    Image blurred(float radius) const;
    /// Every pixel's colour replaced by `c`, keeping the alpha (for shadows and outlines).
    Image silhouette(const Color& c) const;
    /// Copy of a rectangle.
    Image crop(int x, int y, int w, int h) const;
    /// Copy grown by `pad` transparent pixels on each side.
    Image padded(int pad) const;

    /// RGBA bytes, straight alpha, rows top to bottom.
    std::vector<unsigned char> toRGBA8() const;
    bool savePNG(const std::string& path) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> px_;
};

}  // namespace artgen
