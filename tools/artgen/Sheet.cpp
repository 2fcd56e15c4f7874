// Packing named frames into one sprite-sheet picture and writing its JSON frame map.
#include "tools/artgen/Sheet.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <sstream>

namespace artgen {
namespace {

// Empty pixels kept to the right of and below each frame, so that smoothed drawing of one frame
// does not pick up its neighbour's edge.
constexpr int kGap = 2;
// A soft limit: a single frame wider than this raises it in packFrames.
constexpr int kMaxWidth = 2048;

std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A dot counts only after the last slash, so "a.b/c" comes back whole while "a/b.json" becomes
// "a/b".
std::string withoutExtension(const std::string& path) {
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    return (dot == std::string::npos || (slash != std::string::npos && dot < slash))
               ? path
               : path.substr(0, dot);
}

}  // namespace

// Sorting by height keeps each shelf's frames close in height, which wastes little space. Width
// and then name break ties, so the same set of uniquely named frames gives the same layout on each
// run.
std::vector<FrameRect> packFrames(const std::vector<Frame>& frames, int* width, int* height) {
    std::vector<size_t> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Image& ia = frames[a].image;
        const Image& ib = frames[b].image;
        if (ia.height() != ib.height()) return ia.height() > ib.height();
        if (ia.width() != ib.width()) return ia.width() > ib.width();
        return frames[a].name < frames[b].name;
    });
    double area = 0;
    int widest = 1;
    for (const Frame& f : frames) {
        // Summed as double because the total could overflow an int.
        area += double(f.image.width() + kGap) * (f.image.height() + kGap);
        widest = std::max(widest, f.image.width() + kGap);
    }
    // Roughly square, in steps of 64 pixels.
    int w = int(std::ceil(std::sqrt(area * 1.1) / 64.0)) * 64;
    // Ten 100 x 100 frames give an area of 104040, a side of about 338 with the 10% slack, and so
    // a width of 384. With no frames the width is 64.
    w = std::clamp(std::max(w, widest), 64, std::max(kMaxWidth, widest));

    std::vector<FrameRect> rects(frames.size());
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        const Image& img = frames[i].image;
        // The gap is left out of this test, since the last frame on a shelf needs none after it.
        if (x > 0 && x + img.width() > w) {
            y += shelf + kGap;
            x = 0;
            shelf = 0;
        }
        rects[i] = FrameRect{frames[i].name, x, y, img.width(), img.height()};
        x += img.width() + kGap;
        shelf = std::max(shelf, img.height());
    }
    *width = w;
    *height = std::max(1, y + shelf);
    return rects;
}

bool writeSheet(Output& out, const std::string& sheetPath, const std::vector<Frame>& frames) {
    int w = 0, h = 0;
    std::vector<FrameRect> rects = packFrames(frames, &w, &h);
    Image page(w, h);
    for (size_t i = 0; i < frames.size(); ++i)
        page.draw(frames[i].image, rects[i].x, rects[i].y);

    std::string picture = withoutExtension(sheetPath) + ".png";
    std::map<std::string, const FrameRect*> byName;
    for (const FrameRect& r : rects) {
        // Duplicates are caught before either file is written.
        if (!byName.emplace(r.name, &r).second) {
            out.fail(sheetPath + ": frame " + r.name + " appears twice");
            return false;
        }
    }
    std::ostringstream json;
    json << "{\n  \"frames\": {\n";
    size_t n = 0;
    for (const auto& [name, r] : byName) {
        json << "    \"" << name << "\": {\"frame\": {\"x\": " << r->x << ", \"y\": " << r->y
             << ", \"w\": " << r->w << ", \"h\": " << r->h << "}, \"sourceSize\": {\"w\": " << r->w
             << ", \"h\": " << r->h << "}}" << (++n < byName.size() ? ",\n" : "\n");
    }
    json << "  },\n  \"meta\": {\"image\": \"" << baseName(picture) << "\", \"size\": {\"w\": " << w
         << ", \"h\": " << h << "}}\n}\n";
    // The frame map is written only if the picture was, so a failed picture leaves no new map
    // pointing at it.
    return out.writePNG(picture, page) && out.write(sheetPath, json.str());
}

}  // namespace artgen
