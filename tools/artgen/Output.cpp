// Writing generated files under the resource root, thread-safe, remembering what was written.
#include "tools/artgen/Output.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace artgen {

// Saves bytes or images beneath root_ and keeps two lists: paths written and error messages. Both
// writers call prepare first to make the folder and get the full path, write the file without
// holding mutex_, and lock only to append to a list, so workers can do their disk work in
// parallel. A failure is recorded through fail and returned as false, and its path stays out of
// files_.
Output::Output(std::string root) : root_(std::move(root)) {}

bool Output::prepare(const std::string& relPath, std::string* full) {
    std::filesystem::path path = std::filesystem::path(root_) / relPath;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        fail("cannot make the folder for " + relPath + ": " + ec.message());
        return false;
    }
    *full = path.string();
    return true;
}

// Takes mutex_ itself, and std::mutex is not recursive, so the caller must not already hold it.
void Output::fail(const std::string& message) {
    std::lock_guard<std::mutex> lock(mutex_);
    errors_.push_back(message);
}

bool Output::write(const std::string& relPath, const std::string& bytes) {
    std::string full;
    if (!prepare(relPath, &full)) return false;
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check below also catches errors that surface only then,
    // such as a full disk.
    out.close();
    if (!out) {
        fail("cannot write " + relPath);
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    files_.push_back(relPath);
    return true;
}

bool Output::writePNG(const std::string& relPath, const Image& image) {
    std::string full;
    if (!prepare(relPath, &full)) return false;
    if (!image.savePNG(full)) {
        fail("cannot write " + relPath);
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    files_.push_back(relPath);
    return true;
}

std::vector<std::string> Output::files() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out = files_;
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> Output::errors() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return errors_;
}

}  // namespace artgen
