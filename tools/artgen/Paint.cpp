// Signed-distance shapes and paints, filled with anti-aliased edges.
#include "tools/artgen/Paint.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

// Draws shapes given as signed-distance functions (negative inside) with a bounding box, coloured
// by paints that map a point to a colour. Combinators such as unite and grow wrap copies of their
// inputs and adjust distance and box together, because fill visits only pixels near the box.
// Drawing ends in fill: stroke derives a new shape for it, while shadow and glow fill a separate
// layer, blur it and merge it. The generator and noise functions at the end stand apart and repeat
// exactly for the same state or seed.
constexpr float kPi = 3.14159265358979f;

float rad(float deg) {
    return deg * kPi / 180.0f;
}

Shape boxed(std::function<float(Vec)> sdf, float x0, float y0, float x1, float y1) {
    Shape s;
    s.sdf = std::move(sdf);
    s.x0 = x0, s.y0 = y0, s.x1 = x1, s.y1 = y1;
    return s;
}

// Projects p onto the line and clamps the fraction h, so points past an end measure to that end.
// With a = (0,0), b = (10,0) and p = (13,4), h drops from 1.3 to 1 and the distance is 5. When a
// equals b, h is 0, which avoids dividing by zero.
float segmentDistance(Vec p, Vec a, Vec b) {
    Vec pa = p - a, ba = b - a;
    float len2 = dot(ba, ba);
    float h = len2 > 0 ? std::clamp(dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return length(pa - ba * h);
}

}  // namespace

float length(Vec v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
float dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
Vec polar(Vec c, float r, float angleDeg) {
    return {c.x + r * std::cos(rad(angleDeg)), c.y + r * std::sin(rad(angleDeg))};
}

Shape circle(Vec c, float r) {
    return boxed([c, r](Vec p) { return length(p - c) - r; }, c.x - r, c.y - r, c.x + r, c.y + r);
}

Shape ellipse(Vec c, float rx, float ry, float angleDeg) {
    float cs = std::cos(rad(angleDeg)), sn = std::sin(rad(angleDeg));
    // The longer radius on both sides keeps the box large enough at every angle.
    float ext = std::max(rx, ry);
    return boxed(
        [=](Vec p) {
            Vec d = p - c;
            // Turns the offset back by the angle, so the rest can treat the ellipse as upright.
            Vec q(d.x * cs + d.y * sn, -d.x * sn + d.y * cs);
            // A close approximation of the true distance, exact on the axes.
            float k0 = length(Vec(q.x / rx, q.y / ry));
            float k1 = length(Vec(q.x / (rx * rx), q.y / (ry * ry)));
            // k1 is zero at the centre, where the nearest edge is the shorter radius away.
            return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(rx, ry);
        },
        c.x - ext, c.y - ext, c.x + ext, c.y + ext);
}

Shape roundRect(float x, float y, float w, float h, float radius) {
    Vec c(x + w / 2, y + h / 2);
    Vec half(w / 2, h / 2);
    // Capped at half the shorter side: a 40 by 20 box asked for radius 15 gets 10.
    float r = std::min({radius, w / 2, h / 2});
    return boxed(
        [=](Vec p) {
            // Symmetry folds all four corners into one, with q measured from the centre of its
            // arc. The outside term handles points beyond that centre, the min term those within.
            // For a 40 by 20 box with radius 5, the middle gives q = (-15,-5) and a distance of
            // -10.
            Vec q(std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r);
            Vec outside(std::max(q.x, 0.0f), std::max(q.y, 0.0f));
            return length(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
        },
        x, y, x + w, y + h);
}

Shape capsule(Vec a, Vec b, float r) {
    return boxed([=](Vec p) { return segmentDistance(p, a, b) - r; }, std::min(a.x, b.x) - r,
                 std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r);
}

Shape polyline(const std::vector<Vec>& pts, float r) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec p : pts) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return boxed(
        [pts, r](Vec p) {
            // Fewer than two points make no segment, so the distance stays huge and nothing is
            // painted.
            float d = 1e9f;
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                d = std::min(d, segmentDistance(p, pts[i], pts[i + 1]));
            }
            return d - r;
        },
        x0 - r, y0 - r, x1 + r, y1 + r);
}

Shape polygon(std::vector<Vec> pts) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec p : pts) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return boxed(
        [pts = std::move(pts)](Vec p) {
            float d = 1e9f;
            bool inside = false;
            // j trails i and starts at the last point, so the outline closes without repeating the
            // first one.
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                Vec a = pts[i], b = pts[j];
                d = std::min(d, segmentDistance(p, a, b));
                // Even-odd test: each edge crossed on the way towards larger x flips inside.
                // Comparing with > on both ends counts a shared corner consistently and skips
                // horizontal edges, which would divide by zero below.
                if ((a.y > p.y) != (b.y > p.y) &&
                    p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
                    inside = !inside;
                }
            }
            return inside ? -d : d;
        },
        x0, y0, x1, y1);
}

Shape star(Vec c, float outer, float inner, int points, float rotationDeg) {
    std::vector<Vec> pts;
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? outer : inner;
        // Outer and inner corners alternate; five points put them 36 degrees apart, starting with
        // an outer one at rotationDeg.
        pts.push_back(polar(c, r, rotationDeg + i * 180.0f / points));
    }
    return polygon(std::move(pts));
}

Shape heart(Vec c, float size) {
    // Two lobes and a point, blended into one outline.
    float r = size * 0.3f;
    Shape left = circle(Vec(c.x - size * 0.24f, c.y - size * 0.12f), r);
    Shape right = circle(Vec(c.x + size * 0.24f, c.y - size * 0.12f), r);
    Shape point =
        polygon({Vec(c.x - size * 0.51f, c.y - size * 0.02f),
                 Vec(c.x + size * 0.51f, c.y - size * 0.02f), Vec(c.x, c.y + size * 0.5f)});
    Shape body = unite(unite(left, right), point);
    return grow(grow(body, -size * 0.04f), size * 0.04f);
}

// The band straddles r: radius 10 with thickness 4 covers 8 to 12.
Shape ring(Vec c, float r, float thickness) {
    float half = thickness / 2;
    return boxed([=](Vec p) { return std::fabs(length(p - c) - r) - half; }, c.x - r - half,
                 c.y - r - half, c.x + r + half, c.y + r + half);
}

Shape arc(Vec c, float r, float a0, float a1, float thickness) {
    std::vector<Vec> pts;
    // Roughly one segment per 6 degrees, so 90 degrees takes 15, and never fewer than 4.
    int steps = std::max(4, int(std::fabs(a1 - a0) / 6));
    for (int i = 0; i <= steps; ++i)
        pts.push_back(polar(c, r, a0 + (a1 - a0) * i / steps));
    return polyline(pts, thickness / 2);
}

Shape unite(const Shape& a, const Shape& b) {
    return boxed([a, b](Vec p) { return std::min(a.sdf(p), b.sdf(p)); }, std::min(a.x0, b.x0),
                 std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1));
}

Shape intersect(const Shape& a, const Shape& b) {
    // The larger distance is negative only where both are, so the overlap of the boxes is enough.
    return boxed([a, b](Vec p) { return std::max(a.sdf(p), b.sdf(p)); }, std::max(a.x0, b.x0),
                 std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1));
}

Shape subtract(const Shape& a, const Shape& b) {
    // Negating b's distance turns it inside out. Cutting cannot extend a, so its box stays.
    return boxed([a, b](Vec p) { return std::max(a.sdf(p), -b.sdf(p)); }, a.x0, a.y0, a.x1, a.y1);
}

// Positive d moves the edge outwards and negative d inwards; shrinking keeps the old box, which is
// merely larger than needed.
Shape grow(const Shape& s, float d) {
    return boxed([s, d](Vec p) { return s.sdf(p) - d; }, s.x0 - std::max(d, 0.0f),
                 s.y0 - std::max(d, 0.0f), s.x1 + std::max(d, 0.0f), s.y1 + std::max(d, 0.0f));
}

Shape translate(const Shape& s, Vec by) {
    return boxed([s, by](Vec p) { return s.sdf(p - by); }, s.x0 + by.x, s.y0 + by.y, s.x1 + by.x,
                 s.y1 + by.y);
}

// Stops must be in ascending order of position; t beyond either end takes the end colour. Between
// stops at 0.2 and 0.6, t = 0.5 mixes with f = 0.75.
Color sampleStops(const std::vector<Stop>& stops, float t) {
    if (stops.empty()) return Color();
    if (t <= stops.front().at) return stops.front().color;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            float span = stops[i].at - stops[i - 1].at;
            float f = span > 0 ? (t - stops[i - 1].at) / span : 1.0f;
            return mix(stops[i - 1].color, stops[i].color, f);
        }
    }
    return stops.back().color;
}

Paint solid(const Color& c) {
    return [c](Vec) { return c; };
}

Paint linear(Vec a, Vec b, std::vector<Stop> stops) {
    Vec ab = b - a;
    // The floor avoids dividing by zero when a and b coincide; t is then 0 everywhere.
    float len2 = std::max(1e-6f, dot(ab, ab));
    return [=](Vec p) { return sampleStops(stops, dot(p - a, ab) / len2); };
}

Paint vertical(float y0, float y1, const Color& top, const Color& bottom) {
    return linear(Vec(0, y0), Vec(0, y1), {{0, top}, {1, bottom}});
}

Paint radial(Vec c, float r, std::vector<Stop> stops) {
    return [=](Vec p) { return sampleStops(stops, length(p - c) / r); };
}

Paint conic(Vec c, float rotationDeg, float saturation, float value) {
    return [=](Vec p) {
        float a = std::atan2(p.y - c.y, p.x - c.x) * 180.0f / kPi - rotationDeg;
        return hsv(a, saturation, value);
    };
}

// soft is the width of the edge ramp and must be above zero. Coverage is a half on the outline and
// reaches 1 or 0 half of soft to either side; with soft 4, a point 1 outside gets 0.25. The box is
// padded to hold the ramp, then clipped to the image.
void fill(Image& img, const Shape& shape, const Paint& paint, float soft, Blend blend) {
    float pad = soft + 1;
    int x0 = std::max(0, int(std::floor(shape.x0 - pad)));
    int y0 = std::max(0, int(std::floor(shape.y0 - pad)));
    int x1 = std::min(img.width(), int(std::ceil(shape.x1 + pad)));
    int y1 = std::min(img.height(), int(std::ceil(shape.y1 + pad)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Vec p(x + 0.5f, y + 0.5f);
            float cover = std::clamp(0.5f - shape.sdf(p) / soft, 0.0f, 1.0f);
            if (cover <= 0) continue;
            if (blend == Blend::Add) {
                img.add(x, y, paint(p), cover);
            } else {
                img.blend(x, y, paint(p), cover);
            }
        }
    }
}

void stroke(Image& img, const Shape& shape, const Color& c, float width) {
    Shape edge;
    float half = width / 2;
    // The absolute distance puts the line astride the outline, half its width on each side.
    edge.sdf = [shape, half](Vec p) { return std::fabs(shape.sdf(p)) - half; };
    edge.x0 = shape.x0 - half, edge.y0 = shape.y0 - half;
    edge.x1 = shape.x1 + half, edge.y1 = shape.y1 + half;
    fill(img, edge, c);
}

namespace {

Image blurredShape(const Image& like, const Shape& shape, const Color& c, float blur, Vec offset) {
    // The layer matches the target's size, so its pixels line up with the target's without an
    // offset.
    Image layer(like.width(), like.height());
    fill(layer, translate(shape, offset), c);
    return layer.blurred(blur);
}

}  // namespace

// Paints over what img already holds, so call it before filling the shape that casts the shadow.
void shadow(Image& img, const Shape& shape, Vec offset, float blur, const Color& c) {
    img.draw(blurredShape(img, shape, c, blur, offset), 0, 0);
}

void glow(Image& img, const Shape& shape, const Color& c, float blur) {
    Image layer = blurredShape(img, shape, c, blur, Vec());
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const Pixel& p = layer.at(x, y);
            if (p.a <= 0) continue;
            // Dividing by alpha recovers the plain colour from premultiplied channels, and alpha
            // then counts once, as coverage. Skipping empty pixels avoids dividing by zero.
            img.add(x, y, Color(p.r / p.a, p.g / p.a, p.b / p.a, 1), p.a);
        }
    }
}

// Zero maps to itself, so state_ must never be 0.
unsigned Rng::next() {
    // xorshift32: small, fast and the same everywhere.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

namespace {

// Hashes a grid point to 0..1. Unsigned arithmetic wraps, so negative coordinates work, and the 24
// bits kept fit a float exactly.
float lattice(int x, int y, unsigned seed) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / float(0xFFFFFF);
}

}  // namespace

float valueNoise(float x, float y, unsigned seed) {
    // floor, unlike a plain cast, keeps the fractions within 0..1 for negative coordinates too.
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - ix, fy = y - iy;
    // Smoothing flattens the slope at grid points, which hides creases between cells; 0.25 becomes
    // about 0.156.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    float c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Each octave doubles the frequency and halves the weight, with its own seed so patterns differ.
// Dividing by the weights' sum, 0.875 for three octaves, restores 0..1; octaves must be at least
// 1.
float fractalNoise(float x, float y, unsigned seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += valueNoise(x, y, seed + i * 101) * amp;
        norm += amp;
        x *= 2, y *= 2, amp *= 0.5f;
    }
    return sum / norm;
}

}  // namespace artgen
