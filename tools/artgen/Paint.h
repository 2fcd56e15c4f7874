#pragma once
// Shapes as signed distance fields (pixels, negative inside) and paints (colour by place),
// filled with anti-aliased edges. Coordinates are pixels, y down, pixel centres at +0.5.

#include <functional>
#include <vector>

#include "tools/artgen/Image.h"

namespace artgen {

struct Vec {
    float x = 0, y = 0;
    constexpr Vec() = default;
    constexpr Vec(float x_, float y_) : x(x_), y(y_) {}
    Vec operator+(Vec o) const { return {x + o.x, y + o.y}; }
    Vec operator-(Vec o) const { return {x - o.x, y - o.y}; }
    Vec operator*(float s) const { return {x * s, y * s}; }
};
float length(Vec v);
float dot(Vec a, Vec b);
/// The point at `angleDeg` (0 = right, clockwise on screen since y points down) and radius r.
Vec polar(Vec c, float r, float angleDeg);

struct Shape {
    std::function<float(Vec)> sdf;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // nothing lies outside this box
};

Shape circle(Vec c, float r);
Shape ellipse(Vec c, float rx, float ry, float angleDeg = 0);
Shape roundRect(float x, float y, float w, float h, float radius);
Shape capsule(Vec a, Vec b, float r);
Shape polyline(const std::vector<Vec>& pts, float r);
Shape polygon(std::vector<Vec> pts);
Shape star(Vec c, float outer, float inner, int points, float rotationDeg = -90);
Shape heart(Vec c, float size);
Shape ring(Vec c, float r, float thickness);
/// A thick circular arc from angle a0 to a1 (degrees, clockwise), round ends.
Shape arc(Vec c, float r, float a0, float a1, float thickness);

Shape unite(const Shape& a, const Shape& b);
Shape intersect(const Shape& a, const Shape& b);
Shape subtract(const Shape& a, const Shape& b);
/// Grown outwards by d pixels (shrunk for negative d).
Shape grow(const Shape& s, float d);
Shape translate(const Shape& s, Vec by);

struct Stop {
    float at;
    Color color;
};
using Paint = std::function<Color(Vec)>;

Paint solid(const Color& c);
/// Colour along the segment a -> b (clamped beyond its ends).
Paint linear(Vec a, Vec b, std::vector<Stop> stops);
Paint vertical(float y0, float y1, const Color& top, const Color& bottom);
Paint radial(Vec c, float r, std::vector<Stop> stops);
/// Hue around c, starting at `rotationDeg` (a rainbow wheel).
Paint conic(Vec c, float rotationDeg, float saturation, float value);
Color sampleStops(const std::vector<Stop>& stops, float t);

enum class Blend { Over, Add };

/// Fills `shape` with `paint`; `soft` widens the anti-aliased edge (1 = one pixel).
void fill(Image& img, const Shape& shape, const Paint& paint, float soft = 1,
          Blend blend = Blend::Over);
inline void fill(Image& img, const Shape& shape, const Color& c, float soft = 1,
                 Blend blend = Blend::Over) {
    fill(img, shape, solid(c), soft, blend);
}
/// The shape's edge as a line of the given width.
void stroke(Image& img, const Shape& shape, const Color& c, float width);
/// A blurred copy of the shape in colour `c`, offset, drawn beneath what follows.
void shadow(Image& img, const Shape& shape, Vec offset, float blur, const Color& c);
/// A blurred, added light around the shape.
void glow(Image& img, const Shape& shape, const Color& c, float blur);

/// Deterministic noise in 0..1 (hash of integer lattice, smoothly interpolated).
float valueNoise(float x, float y, unsigned seed);
/// Several octaves of value noise, 0..1.
float fractalNoise(float x, float y, unsigned seed, int octaves = 4);

/// A small deterministic generator (the pictures must be the same bytes on every run).
class Rng {
public:
    explicit Rng(unsigned seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
    unsigned next();
    float uniform() { return (next() >> 8) * (1.0f / 16777216.0f); }  // 0..1
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

private:
    unsigned state_;
};

}  // namespace artgen
