// The float picture being painted, and its conversion to bytes and PNG.
#include "tools/artgen/Image.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace artgen {

// Interpolates the straight channels one by one, alpha included. t is not clamped: 0 gives a, 1
// gives b, and a value outside that range runs past them.
Color mix(const Color& a, const Color& b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                 a.a + (b.a - a.a) * t);
}

// The white takes c's own alpha, so mixing moves the colour and leaves the transparency as it was;
// darken does the same with black.
Color lighten(const Color& c, float t) {
    return mix(c, Color(1, 1, 1, c.a), t);
}
Color darken(const Color& c, float t) {
    return mix(c, Color(0, 0, 0, c.a), t);
}
Color withAlpha(const Color& c, float a) {
    return Color(c.r, c.g, c.b, a);
}

// c is the spread between the strongest and weakest channel, x the middle channel's part of it,
// and m lifts all three so that the largest equals v. With h = 90, s = 1 and v = 1: c = 1, x =
// 0.5, m = 0, giving (0.5, 1, 0).
Color hsv(float h, float s, float v, float a) {
    h = std::fmod(h, 360.0f);
    // fmod keeps the sign of its first argument, so -30 stays -30 and needs a full turn added to
    // become 330.
    if (h < 0) h += 360.0f;
    float c = v * s;
    float x = c * (1 - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1));
    float m = v - c;
    float r = 0, g = 0, b = 0;
    if (h < 60) {
        r = c, g = x;
    } else if (h < 120) {
        r = x, g = c;
    } else if (h < 180) {
        g = c, b = x;
    } else if (h < 240) {
        g = x, b = c;
    } else if (h < 300) {
        r = x, b = c;
    } else {
        r = c, b = x;
    }
    return Color(r + m, g + m, b + m, a);
}

// Negative sides become 0, which makes an empty picture. px_ is sized from the two sides, so they
// must stay declared before it in the class. Its pixels start fully transparent.
Image::Image(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      px_(static_cast<size_t>(width_) * height_) {}

void Image::blend(int x, int y, const Color& c, float coverage) {
    // Painting outside the picture is ignored, so shapes may hang over its edges; at() itself
    // checks nothing.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    Pixel& p = at(x, y);
    float keep = 1 - a;
    // c is straight but the stored pixel is premultiplied, hence the factor a on the new colour.
    // Half-opaque paint on a half-opaque pixel ends at alpha 0.5 + 0.5 * 0.5 = 0.75.
    p.r = c.r * a + p.r * keep;
    p.g = c.g * a + p.g * keep;
    p.b = c.b * a + p.b * keep;
    p.a = a + p.a * keep;
}

void Image::add(int x, int y, const Color& c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    Pixel& p = at(x, y);
    p.r = std::min(1.0f, p.r + c.r * a);
    p.g = std::min(1.0f, p.g + c.g * a);
    p.b = std::min(1.0f, p.b + c.b * a);
    // Alpha grows more slowly than the colour. Red at a = 0.5 added to a half-opaque red pixel
    // gives r = 1 but alpha 0.75, so the next step raises alpha to 1.
    p.a = std::min(1.0f, p.a + a * (1 - p.a));
    // Premultiplied colour may not exceed alpha.
    p.a = std::max({p.a, p.r, p.g, p.b});
}

// Parts of src outside this picture are clipped. src is premultiplied already, so opacity scales
// its four channels alike. opacity is not clamped and should lie in 0 to 1.
void Image::draw(const Image& src, int x, int y, float opacity) {
    for (int sy = 0; sy < src.height_; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= height_) continue;
        for (int sx = 0; sx < src.width_; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= width_) continue;
            const Pixel& s = src.at(sx, sy);
            if (s.a <= 0) continue;
            Pixel& d = at(dx, dy);
            float keep = 1 - s.a * opacity;
            d.r = s.r * opacity + d.r * keep;
            d.g = s.g * opacity + d.g * keep;
            d.b = s.b * opacity + d.b * keep;
            d.a = s.a * opacity + d.a * keep;
        }
    }
}

void Image::drawScaled(const Image& src, float x, float y, float w, float h) {
    if (src.empty() || w <= 0 || h <= 0) return;
    // Source pixels per destination pixel: 10 source columns in a box 5 wide give 2, so the first
    // destination column averages source columns 0 and 1.
    float sx = src.width_ / w, sy = src.height_ / h;
    // The box is rounded outwards and cut to this picture, so a pixel it only touches is still
    // visited; the share it gets is worked out below.
    int x0 = std::max(0, int(std::floor(x))), y0 = std::max(0, int(std::floor(y)));
    int x1 = std::min(width_, int(std::ceil(x + w))), y1 = std::min(height_, int(std::ceil(y + h)));
    for (int dy = y0; dy < y1; ++dy) {
        // The source area under this destination pixel.
        float fy0 = std::max(0.0f, (dy - y) * sy),
              fy1 = std::min(float(src.height_), (dy + 1 - y) * sy);
        if (fy1 <= fy0) continue;
        for (int dx = x0; dx < x1; ++dx) {
            float fx0 = std::max(0.0f, (dx - x) * sx);
            float fx1 = std::min(float(src.width_), (dx + 1 - x) * sx);
            if (fx1 <= fx0) continue;
            Pixel acc;
            float area = 0;
            for (int iy = int(fy0); iy < int(std::ceil(fy1)); ++iy) {
                // The height of source row iy that lies inside fy0 to fy1, so rows cut by the
                // boundary count in part.
                float wy = std::min(fy1, iy + 1.0f) - std::max(fy0, float(iy));
                for (int ix = int(fx0); ix < int(std::ceil(fx1)); ++ix) {
                    float wx = std::min(fx1, ix + 1.0f) - std::max(fx0, float(ix));
                    const Pixel& s =
                        src.at(std::min(ix, src.width_ - 1), std::min(iy, src.height_ - 1));
                    float wgt = wx * wy;
                    acc.r += s.r * wgt;
                    acc.g += s.g * wgt;
                    acc.b += s.b * wgt;
                    acc.a += s.a * wgt;
                    area += wgt;
                }
            }
            if (area <= 0) continue;
            // Edge pixels only partly covered by the box keep their share.
            float cover = (std::min(x + w, dx + 1.0f) - std::max(x, float(dx))) *
                          (std::min(y + h, dy + 1.0f) - std::max(y, float(dy)));
            // Dividing by area turns the weighted sum into an average, and cover then scales it. A
            // box from x = 0.5 covers half of column 0, so that column gets the average at half
            // strength.
            float f = std::clamp(cover, 0.0f, 1.0f) / area;
            Pixel& d = at(dx, dy);
            float keep = 1 - acc.a * f;
            d.r = acc.r * f + d.r * keep;
            d.g = acc.g * f + d.g * keep;
            d.b = acc.b * f + d.b * keep;
            d.a = acc.a * f + d.a * keep;
        }
    }
}

void Image::maskWith(const Image& mask) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // Anything beyond the mask's sides counts as masked out, so a smaller mask clears the
            // rest of the picture. Colour shrinks along with alpha to stay premultiplied.
            float m = (x < mask.width_ && y < mask.height_) ? mask.at(x, y).a : 0.0f;
            Pixel& p = at(x, y);
            p.r *= m;
            p.g *= m;
            p.b *= m;
            p.a *= m;
        }
    }
}

namespace {

// One box pass of half-width r along rows (horizontal) or columns, clamped at the edges to
// transparent.
void boxPass(std::vector<Pixel>& px, int w, int h, int r, bool horizontal) {
    if (r <= 0) return;
    int n = horizontal ? w : h, lines = horizontal ? h : w;
    std::vector<Pixel> line(n);
    // The divisor stays 2r + 1 even where the window hangs over the edge, so missing neighbours
    // count as transparent and the edges fade.
    float inv = 1.0f / (2 * r + 1);
    for (int l = 0; l < lines; ++l) {
        auto idx = [&](int i) {
            return horizontal ? static_cast<size_t>(l) * w + i : static_cast<size_t>(i) * w + l;
        };
        // A running sum slides along the line, adding one pixel and dropping another per step, so
        // the cost does not grow with r. It starts as the window around pixel 0.
        Pixel sum;
        for (int i = -r; i <= r; ++i) {
            if (i < 0 || i >= n) continue;
            const Pixel& p = px[idx(i)];
            sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
        }
        for (int i = 0; i < n; ++i) {
            // Results wait in `line` because px[i - r] must still hold its old value when it
            // leaves the sum.
            line[i] = Pixel{sum.r * inv, sum.g * inv, sum.b * inv, sum.a * inv};
            int out = i - r, in = i + r + 1;
            if (out >= 0) {
                const Pixel& p = px[idx(out)];
                sum.r -= p.r, sum.g -= p.g, sum.b -= p.b, sum.a -= p.a;
            }
            if (in < n) {
                const Pixel& p = px[idx(in)];
                sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
            }
        }
        for (int i = 0; i < n; ++i)
            px[idx(i)] = line[i];
    }
}

}  // namespace

// The copy keeps the picture's size, so a blur that should spread past the edge needs room first,
// for instance from padded(). Radius 5 gives r = 3, a window of 7 pixels; r is at least 1, so
// radius 0 still softens.
Image Image::blurred(float radius) const {
    Image out = *this;
    // Three box passes of width ~ radius approximate a Gaussian.
    int r = std::max(1, int(std::lround(radius * 0.6f)));
    for (int i = 0; i < 3; ++i) {
        boxPass(out.px_, width_, height_, r, true);
        boxPass(out.px_, width_, height_, r, false);
    }
    for (Pixel& p : out.px_) {
        // Sums of clamped values can drift a hair above alpha.
        p.a = std::clamp(p.a, 0.0f, 1.0f);
        p.r = std::min(p.r, p.a), p.g = std::min(p.g, p.a), p.b = std::min(p.b, p.a);
    }
    return out;
}

Image Image::silhouette(const Color& c) const {
    Image out(width_, height_);
    for (size_t i = 0; i < px_.size(); ++i) {
        // The old alpha is scaled by c's alpha, so a translucent c gives a translucent silhouette.
        float a = px_[i].a * c.a;
        out.px_[i] = Pixel{c.r * a, c.g * a, c.b * a, a};
    }
    return out;
}

Image Image::crop(int x, int y, int w, int h) const {
    Image out(w, h);
    for (int yy = 0; yy < h; ++yy) {
        for (int xx = 0; xx < w; ++xx) {
            int sx = x + xx, sy = y + yy;
            // The rectangle may reach outside the source; those pixels keep the transparent value
            // they were created with. padded() relies on this.
            if (sx >= 0 && sy >= 0 && sx < width_ && sy < height_) out.at(xx, yy) = at(sx, sy);
        }
    }
    return out;
}

Image Image::padded(int pad) const {
    // A pad of 3 starts the copy at (-3, -3), which puts the old top-left pixel at (3, 3).
    return crop(-pad, -pad, width_ + 2 * pad, height_ + 2 * pad);
}

namespace {

// Transparent pixels next to drawn ones take their neighbours' colour, so that filtered
// sampling at a picture's edge fades to the edge colour instead of to black. Pixels further
// away are cleared, so equal pictures give equal bytes.
void bleedColour(std::vector<unsigned char>& rgba, int w, int h) {
    // Neighbours are read from an untouched copy. Reading the array being written would let
    // colours filled in a moment ago count towards later pixels.
    std::vector<unsigned char> src = rgba;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            if (p[3] != 0) continue;
            int sum[3] = {0, 0, 0}, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const unsigned char* q = &src[(static_cast<size_t>(ny) * w + nx) * 4];
                    if (q[3] == 0) continue;
                    sum[0] += q[0], sum[1] += q[1], sum[2] += q[2];
                    ++n;
                }
            }
            for (int c = 0; c < 3; ++c)
                p[c] = n ? static_cast<unsigned char>(sum[c] / n) : 0;
        }
    }
}

}  // namespace

// Undoes the premultiplication before rounding: r = 0.25 at alpha 0.5 becomes 0.5, stored as 128.
// Alpha 0 uses a factor of 0 to avoid the division. The colour bleed must run last, as it goes by
// the rounded alpha.
std::vector<unsigned char> Image::toRGBA8() const {
    std::vector<unsigned char> out(px_.size() * 4);
    auto byte = [](float v) {
        return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (size_t i = 0; i < px_.size(); ++i) {
        const Pixel& p = px_[i];
        float a = std::clamp(p.a, 0.0f, 1.0f);
        float inv = a > 0 ? 1.0f / a : 0.0f;
        out[i * 4 + 0] = byte(p.r * inv);
        out[i * 4 + 1] = byte(p.g * inv);
        out[i * 4 + 2] = byte(p.b * inv);
        out[i * 4 + 3] = byte(a);
    }
    bleedColour(out, width_, height_);
    return out;
}

bool Image::savePNG(const std::string& path) const {
    if (empty()) return false;
    std::vector<unsigned char> rgba = toRGBA8();
    png_image image;
    // libpng's simplified interface expects the structure zeroed, with the version set, before it
    // is used.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGBA;
    // The first 0 asks for no conversion to 8 bits, and the second, the row stride, means tightly
    // packed rows. A result of 0 is failure.
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

}  // namespace artgen
