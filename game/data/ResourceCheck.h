#pragma once
// Validation of the resource set read through the file utilities: both game configuration
// files, "res/bubbleLogic" and every level of "res/config". Each finding names the file, the
// level by its number as the level map shows it (index + 1), the key, and the cell by row and
// column (row 0 on top, column 0 on the left), with one line of text for people.

#include <string>
#include <vector>

struct CheckFinding {
    std::string file;  // the resource: "res/config"
    int level = 0;     // the level number; 0 when the finding is not about a level
    std::string key;   // the key it is about; empty when none
    int row = -1;      // the cell of "targetGrids" it is about; -1 when none
    int col = -1;
    std::string message;  // the whole line: "level 3: unknown key ..."
};

struct ResourceCheckResult {
    std::vector<CheckFinding> findings;
    int levels = 0;  // level records checked
};

ResourceCheckResult checkResources();

/// The known name nearest to `name` (by edits), when it is close enough to be a slip of the
/// keyboard; empty otherwise.
std::string nearestName(const std::string& name, const std::vector<std::string>& known);
