// artgen: makes every picture, bitmap font and sound the game asks for by name, from code,
// into a resource root (DIR/res/...).
//
//   artgen --out DIR [--fonts FOLDER] [--threads N] [--contact FILE.png]

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/artgen/Catalogue.h"
#include "tools/artgen/Text.h"

namespace {

// The command line is read into an output root, a thread count and an optional contact sheet path;
// then generateAll does the work and its errors are printed one per line. The exit code tells
// callers what happened: 2 for bad arguments, 1 when generating or writing the contact sheet
// failed, 0 for success.
int usage() {
    std::fprintf(stderr,
                 "usage: artgen --out DIR [--fonts FOLDER] [--threads N] [--contact FILE.png]\n"
                 "  --out DIR       resource root to write (files go to DIR/res/...)\n"
                 "  --fonts FOLDER  folder of the DejaVu .ttf files (default %s)\n"
                 "  --threads N     worker threads (default: one per core)\n"
                 "  --contact FILE  also write a sheet of every bubble picture, enlarged\n",
                 artgen::fontFolder().c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef PIPWICK_FONT_DIR
    // Set before the arguments are read, so that --fonts can override it.
    artgen::setFontFolder(PIPWICK_FONT_DIR);
#endif
    std::string out, contact;
    unsigned threads = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option given last without its value matches no branch below and ends in the usage
        // text.
        bool hasValue = i + 1 < argc;
        if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else if (arg == "--fonts" && hasValue) {
            artgen::setFontFolder(argv[++i]);
        } else if (arg == "--threads" && hasValue) {
            char* end = nullptr;
            long n = std::strtol(argv[++i], &end, 10);
            // The end pointer stops at the first character that is not part of the number, so "8x"
            // is refused.
            if (*end != '\0' || n < 0 || n > 256) return usage();
            threads = unsigned(n);
        } else if (arg == "--contact" && hasValue) {
            contact = argv[++i];
        } else {
            return usage();
        }
    }
    if (out.empty()) return usage();
    artgen::RunResult result = artgen::generateAll(out, threads);
    for (const std::string& e : result.errors)
        std::fprintf(stderr, "artgen: %s\n", e.c_str());
    if (!result.errors.empty()) return 1;
    // Reached only when everything was generated without errors, and the sheet is built only if a
    // path was given.
    if (!contact.empty() && !artgen::bubbleContactSheet(3).savePNG(contact)) {
        std::fprintf(stderr, "artgen: cannot write %s\n", contact.c_str());
        return 1;
    }
    std::printf("artgen: %zu files in %s\n", result.files.size(), out.c_str());
    return 0;
}
