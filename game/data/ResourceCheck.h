#pragma once
// Validation of the resource set read through the file utilities: both game configuration
// files, "res/bubbleLogic" and every level of "res/config". Each problem is one line of
// text; levels are named by their number as the level map shows it (index + 1).

#include <string>
#include <vector>

struct ResourceCheckResult {
    std::vector<std::string> problems;
    int levels = 0;  // level records checked
};

ResourceCheckResult checkResources();
