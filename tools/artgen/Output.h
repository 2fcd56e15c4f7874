#pragma once
// Where generated files go: a root folder (the resource root holding res/), written file by
// file and remembered, safe to use from several worker threads.

#include <mutex>
#include <string>
#include <vector>

#include "tools/artgen/Image.h"

namespace artgen {

class Output {
public:
    explicit Output(std::string root);
    const std::string& root() const { return root_; }
    /// Writes `bytes` to root/relPath, making folders as needed; false (and an error line
    /// kept for the caller) when it cannot.
    bool write(const std::string& relPath, const std::string& bytes);
    bool writePNG(const std::string& relPath, const Image& image);
    /// The files written so far, sorted.
    std::vector<std::string> files() const;
    std::vector<std::string> errors() const;
    void fail(const std::string& message);

private:
    bool prepare(const std::string& relPath, std::string* full);
    std::string root_;
    mutable std::mutex mutex_;
    std::vector<std::string> files_;
    std::vector<std::string> errors_;
};

}  // namespace artgen
