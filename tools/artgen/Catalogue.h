#pragma once
// Everything the art step makes, as independent jobs, and the run that makes it all.

#include <functional>
#include <string>
#include <vector>

#include "tools/artgen/Image.h"
#include "tools/artgen/Output.h"

namespace artgen {

/// Folder of the screen layouts and the fonts that go with them.
constexpr const char* kLayoutFolder = "res/ui/";

struct Job {
    std::string name;
    std::function<void(Output&)> run;
};

/// Every job; each writes its own files and shares nothing with the others.
std::vector<Job> allJobs();

struct RunResult {
    std::vector<std::string> files;   // written, relative to the root, sorted
    std::vector<std::string> errors;  // empty on success
};

/// Runs every job into `root` on `threads` workers (0: one per core). Files that an earlier
/// run wrote and this one no longer makes are removed (the list of made files is kept in
/// "artgen-files.txt" under the root); no other file is touched.
RunResult generateAll(const std::string& root, unsigned threads = 0);

/// Every bubble picture and cover on one sheet, scaled up, for looking at them together.
Image bubbleContactSheet(int scale);

}  // namespace artgen
