#pragma once
// A fresh folder under the system's temp directory, removed with everything in it when the
// object goes.

#include <string>

namespace pwtest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The folder's path, ending with '/'.
    const std::string& path() const { return path_; }
    /// path() + name.
    std::string file(const std::string& name) const { return path_ + name; }
    /// Writes `bytes` to path() + name (creating sub-folders); returns the full path.
    std::string write(const std::string& name, const std::string& bytes) const;

private:
    std::string path_;
};

/// The whole content of a file; empty when missing.
std::string readFile(const std::string& path);

}  // namespace pwtest
