// pipwick pack [--in DIR] --out FILE: builds a resource pack from a folder.

#include <cstdio>
#include <string>
#include <vector>

#include "game/data/AtomicFile.h"
#include "game/data/ResourcePack.h"
#include "hosts/headless/CommandLine.h"

namespace pipwick {

namespace {

// "--NAME" or "--NAME=VALUE".
bool isOption(const std::string& arg, const std::string& name) {
    // rfind from position 0 tests for a prefix, and the "=" keeps longer names out: for "in",
    // "--in=art" matches but "--index" does not.
    return arg == "--" + name || arg.rfind("--" + name + "=", 0) == 0;
}

}  // namespace

int packCommand(const std::vector<std::string>& args) {
    // Done before parsing so that the message can name the unknown option; arguments without
    // leading dashes are left to the positional check.
    for (const std::string& a : args) {
        if (a.rfind("--", 0) == 0 && !isOption(a, "in") && !isOption(a, "out")) {
            std::fprintf(stderr, "pipwick pack: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    std::string error;
    auto cl = CommandLine::parse(args, {}, error);
    if (!cl || !cl->positional().empty() || !cl->has("in") || !cl->has("out")) {
        std::fprintf(stderr, "pipwick pack: %s\n",
                     !cl ? error.c_str() : "usage: pipwick pack --in DIR --out FILE");
        return 2;
    }
    std::vector<unsigned char> pack;
    // The whole pack is built in memory first, so a folder that cannot be packed returns 1 before
    // the output file is touched. Bad arguments return 2 instead.
    if (!ResourcePack::build(cl->get("in"), pack, error)) {
        std::fprintf(stderr, "pipwick pack: %s\n", error.c_str());
        return 1;
    }
    std::string out = cl->get("out");
    if (!writeFileAtomically(out, pack.data(), pack.size())) {
        std::fprintf(stderr, "pipwick pack: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s: %zu bytes\n", out.c_str(), pack.size());
    return 0;
}

}  // namespace pipwick
