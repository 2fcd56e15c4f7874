// The widget tests' fixtures: in-memory pictures, a bitmap font on disk, a recording renderer.
#include "tests/engine/ui_fixture.h"

#include <algorithm>
#include <fstream>

namespace uitest {

// Gives the widget tests a font whose sizes are easy to compute and turns recorded quads into
// boxes that can be compared. The font's page is one white 16 x 10 picture cut into two cells of
// 8, so a string of n letters is 8n wide and 10 high.
std::string writeFont(const std::string& folder) {
    pw::Texture2D::create(16, 10, pw::Color4B(255, 255, 255, 255))->savePNG(folder + "/t.png");
    std::ofstream f(folder + "/t.fnt");
    f << "info face=\"t\" size=10\n"
         "common lineHeight=10 base=8 scaleW=16 scaleH=10 pages=1\n"
         "page id=0 file=\"t.png\"\n"
         "chars count=2\n"
         "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=8 page=0\n"
         "char id=66 x=8 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=8 page=0\n";
    return folder + "/t.fnt";
}

pw::Rect RecordingRenderer::worldBox(size_t i) const {
    const pw::QuadCommand& q = quads.at(i);
    const pw::Rect& r = q.rect;
    // All four corners are needed: under a rotation or a negative scale the transformed minimum
    // corner need not be the lower left one.
    pw::Vec2 c[4] = {q.transform.apply(pw::Vec2(r.getMinX(), r.getMinY())),
                     q.transform.apply(pw::Vec2(r.getMaxX(), r.getMinY())),
                     q.transform.apply(pw::Vec2(r.getMinX(), r.getMaxY())),
                     q.transform.apply(pw::Vec2(r.getMaxX(), r.getMaxY()))};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const pw::Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return pw::Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace uitest
