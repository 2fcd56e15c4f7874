// The version line, from the project's version and the commit the build was made from.

#include "hosts/headless/Version.h"

#include "PipwickVersion.h"

namespace pipwick {

std::string versionLine(const std::string& program) {
    std::string line = program + " " + PIPWICK_VERSION;
    if (sizeof(PIPWICK_COMMIT) > 1) line += std::string(" (commit ") + PIPWICK_COMMIT + ")";
    return line;
}

}  // namespace pipwick
