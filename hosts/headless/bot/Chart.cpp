// Laying out the difficulty chart and drawing it as SVG or through the off-screen renderer.

#include "hosts/headless/bot/Chart.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

#include "engine/render/SoftwareRenderer.h"

namespace pipwick::bot {

namespace {

// Draws the pass-rate chart once and sends it to either of two back ends. writeChart works out the
// picture size from the number of ratings, picks SvgCanvas or PngCanvas by the path's ending, and
// hands it to drawChart, which knows only the Canvas interface. Later calls paint over earlier
// ones, so the background goes first and the whiskers follow the bars. The SVG back end gathers
// text that is written out at the end, while the PNG one draws quads that must fall between the
// renderer's beginFrame and endFrame.
struct Colour {
    unsigned char r, g, b;
};

constexpr Colour kBackground{250, 250, 247};
constexpr Colour kGrid{215, 215, 210};
constexpr Colour kAxis{90, 90, 90};
// Indexed by star count: entry 0 colours wins without a star, entry 3 the three-star wins.
constexpr Colour kStars[4] = {{150, 160, 175}, {170, 215, 140}, {95, 180, 85}, {35, 120, 50}};
constexpr Colour kWhisker{40, 40, 40};

// Chart units: the margins and the plot add up to a height of 44 + 300 + 48 = 392, whatever the
// number of levels.
constexpr float kLeft = 56, kRight = 24, kBottom = 44, kTop = 48, kPlotHeight = 300;
// Each level takes 26 units, 18 of them bar, which leaves a gap of 8 before the next.
constexpr float kSlot = 26, kBar = 18;

// What both back ends draw: rectangles and short texts, y up from the bottom-left corner.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void rect(float x, float y, float w, float h, Colour c) = 0;
    /// `anchor` -1 left, 0 centre, 1 right of x; y is the text's baseline.
    virtual void text(float x, float y, const std::string& s, int anchor) = 0;
};

std::string percent(int p) {
    return std::to_string(p) + "%";
}

// `width` must be the width the canvas was made with. With no ratings the grid and the key are
// still drawn.
void drawChart(Canvas& canvas, const std::vector<LevelRating>& ratings, float width) {
    canvas.rect(0, 0, width, kBottom + kPlotHeight + kTop, kBackground);
    for (int p = 0; p <= 100; p += 25) {
        // The plot is linear from kBottom: 25 % lies at 44 + 300 * 25 / 100 = 119. The whiskers
        // use the same mapping, so they can be read against these lines.
        float y = kBottom + kPlotHeight * p / 100.f;
        canvas.rect(kLeft, y, width - kLeft - kRight, 1, p == 0 ? kAxis : kGrid);
        canvas.text(kLeft - 6, y - 4, percent(p), 1);
    }
    for (size_t i = 0; i < ratings.size(); ++i) {
        const LevelRating& r = ratings[i];
        float x = kLeft + 8 + kSlot * static_cast<float>(i);
        float y = kBottom;
        // Three stars at the bottom, wins without a star on top: the bar is the pass rate.
        double zeroStar = r.passRate() - r.starRate(1) - r.starRate(2) - r.starRate(3);
        // Clamped because subtracting the star rates can leave a tiny negative remainder through
        // rounding.
        double shares[4] = {r.starRate(3), r.starRate(2), r.starRate(1), std::max(0.0, zeroStar)};
        Colour colours[4] = {kStars[3], kStars[2], kStars[1], kStars[0]};
        for (int s = 0; s < 4; ++s) {
            // Shares stack upwards from the axis. With star rates 0.2, 0.3 and 0.2 (three stars
            // first) and a pass rate of 0.8, the pieces are 60, 90, 60 and 30 high, 240 in all,
            // which is 0.8 of the plot.
            float h = kPlotHeight * static_cast<float>(shares[s]);
            if (h > 0) canvas.rect(x, y, kBar, h, colours[s]);
            y += h;
        }
        float low = kBottom + kPlotHeight * static_cast<float>(r.passLow());
        float high = kBottom + kPlotHeight * static_cast<float>(r.passHigh());
        // At least one unit high, so an interval whose ends coincide still leaves a mark.
        canvas.rect(x + kBar / 2 - 0.5f, low, 1, std::max(1.f, high - low), kWhisker);
        canvas.rect(x + kBar / 2 - 3, low, 6, 1, kWhisker);
        canvas.rect(x + kBar / 2 - 3, high, 6, 1, kWhisker);
        // The label is the rating's own level number, not its place in the list, so a chart of
        // chosen levels stays correct.
        canvas.text(x + kBar / 2, kBottom - 16, std::to_string(r.level), 0);
    }
    // The key: a box per star count, left to right 3, 2, 1, 0.
    float kx = kLeft;
    // The boxes span 362 to 374, inside the top margin and clear of a bar at 100 %.
    float ky = kBottom + kPlotHeight + 18;
    for (int s = 3; s >= 0; --s) {
        canvas.rect(kx, ky, 12, 12, kStars[s]);
        canvas.text(kx + 16, ky + 1, std::to_string(s), -1);
        kx += 40;
    }
}

// ---- SVG ------------------------------------------------------------------------------

class SvgCanvas : public Canvas {
public:
    SvgCanvas(float width, float height) : height_(height) {
        char head[256];
        std::snprintf(head, sizeof head,
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
                      "viewBox=\"0 0 %.0f %.0f\" font-family=\"sans-serif\" font-size=\"11\">\n",
                      width, height, width, height);
        out_ = head;
        out_ += "<title>Pass rate per level, split by stars (3 at the bottom), with the 95% "
                "interval</title>\n";
    }
    // SVG counts y downwards and places a rectangle by its top edge, so both y and the height are
    // taken from the picture height: the axis at y 44, 1 high, lands at 392 - 44 - 1 = 347.
    void rect(float x, float y, float w, float h, Colour c) override {
        char line[200];
        std::snprintf(line, sizeof line,
                      "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" "
                      "fill=\"#%02x%02x%02x\"/>\n",
                      x, height_ - y - h, w, h, c.r, c.g, c.b);
        out_ += line;
    }
    // Only y is flipped here, since SVG also places text by its baseline. Of the characters in
    // `s`, < and & are escaped because they would otherwise start markup.
    void text(float x, float y, const std::string& s, int anchor) override {
        const char* a = anchor < 0 ? "start" : anchor > 0 ? "end" : "middle";
        char line[200];
        std::snprintf(line, sizeof line,
                      "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"%s\" fill=\"#333\">", x,
                      height_ - y, a);
        out_ += line;
        for (char ch : s)
            out_ += ch == '<' ? "&lt;" : ch == '&' ? "&amp;" : std::string(1, ch);
        out_ += "</text>\n";
    }
    // Returns a closed copy and leaves out_ open, so the closing tag is never stored in it.
    std::string finish() { return out_ + "</svg>\n"; }

private:
    float height_;
    std::string out_;
};

// ---- PNG through the off-screen renderer ---------------------------------------------

// Digits and the percent sign, 3 x 5 cells, one row of bits per line, top first.
const char* glyph(char c) {
    static const char* digits[10] = {"111101101101111", "010110010010111", "111001111100111",
                                     "111001111001111", "101101111001001", "111100111001111",
                                     "111100111101111", "111001010010010", "111101111101111",
                                     "111101111001111"};
    // Other characters give nullptr, which the caller has to check.
    if (c >= '0' && c <= '9') return digits[c - '0'];
    if (c == '%') return "101001010100101";
    return nullptr;
}

// Holds a reference to the renderer, which must outlive this canvas and have a frame begun before
// anything is drawn.
class PngCanvas : public Canvas {
public:
    explicit PngCanvas(pw::SoftwareRenderer& renderer) : renderer_(renderer) {}
    void rect(float x, float y, float w, float h, Colour c) override {
        pw::QuadCommand quad;
        quad.rect = pw::Rect(x, y, w, h);
        quad.color = pw::Color4B(c.r, c.g, c.b, 255);
        renderer_.drawQuad(quad);
    }
    void text(float x, float y, const std::string& s, int anchor) override {
        constexpr float kCell = 2;
        float advance = 4 * kCell;
        // Each character advances 8 units, 6 of glyph and 2 of gap, and the last gap is dropped:
        // "100%" is 4 * 8 - 2 = 30 wide, so anchored right at x 50 it starts at 20.
        float width = advance * static_cast<float>(s.size()) - kCell;
        float left = anchor < 0 ? x : anchor > 0 ? x - width : x - width / 2;
        for (size_t i = 0; i < s.size(); ++i) {
            const char* bits = glyph(s[i]);
            // A character without a glyph draws nothing but keeps its place, because positions
            // come from `i`.
            if (!bits) continue;
            // Row 0 is the top of the glyph while y grows upwards, hence 4 - row: the top row sits
            // 8 units above the baseline.
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (bits[row * 3 + col] == '1')
                        rect(left + advance * static_cast<float>(i) + col * kCell,
                             y + (4 - row) * kCell, kCell, kCell, kAxis);
        }
    }

private:
    pw::SoftwareRenderer& renderer_;
};

// The size test comes first because the unsigned subtraction would wrap for a string shorter than
// `end`. The match is case-sensitive, so ".PNG" is refused.
bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool isChartPath(const std::string& path) {
    return endsWith(path, ".png") || endsWith(path, ".svg");
}

bool writeChart(const std::string& path, const std::vector<LevelRating>& ratings,
                std::string& error) {
    // Up to 10 levels fit the minimum of 360; 11 need 56 + 8 + 286 + 24 = 374.
    float width = std::max(360.f, kLeft + 8 + kSlot * static_cast<float>(ratings.size()) + kRight);
    float height = kBottom + kPlotHeight + kTop;
    if (endsWith(path, ".svg")) {
        SvgCanvas svg(width, height);
        drawChart(svg, ratings, width);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << svg.finish();
        // Flushed before the test, so that a failed write of buffered text is noticed as well as a
        // failed open.
        out.flush();
        if (!out) {
            error = "cannot write the chart " + path;
            return false;
        }
        return true;
    }
    if (!endsWith(path, ".png")) {
        error = "a chart is a .png or .svg file, not " + path;
        return false;
    }
    pw::SoftwareRenderer renderer;
    renderer.setFilter(pw::SoftwareRenderer::Filter::NEAREST);
    pw::FrameInfo frame;
    // Frame and design size are equal, so chart units need no scaling.
    frame.frameSize = pw::Size(width, height);
    frame.designSize = pw::Size(width, height);
    frame.clearColor = pw::Color4B(kBackground.r, kBackground.g, kBackground.b, 255);
    renderer.beginFrame(frame);
    PngCanvas png(renderer);
    drawChart(png, ratings, width);
    renderer.endFrame();
    if (!renderer.saveFrame(path)) {
        error = "cannot write the chart " + path;
        return false;
    }
    return true;
}

}  // namespace pipwick::bot
