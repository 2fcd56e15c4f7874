#pragma once
// The version line every program prints for --version.

#include <string>

namespace pipwick {

/// "NAME VERSION (commit C)", the commit left out when the build did not know it.
std::string versionLine(const std::string& program);

}  // namespace pipwick
