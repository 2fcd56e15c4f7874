#pragma once
// File access by resource name: search paths, whole-file reads, full-path resolution, the
// writable directory, and the in-memory table through which a resource pack serves files
// before the loose ones.

#include <string>
#include <unordered_map>
#include <vector>

namespace pw {

class FileUtils {
public:
    /// Largest file read by name: far above any real resource, far below what would exhaust
    /// memory. A larger file reads as missing, without a byte of it being read.
    static constexpr size_t kMaxFileBytes = size_t{64} << 20;

    static FileUtils* getInstance();
    /// Drops the instance (search paths, writable path and the cached table); tests use it.
    static void destroyInstance();

    /// Folders searched in order for relative names. Each ends with '/' once stored.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    /// The full path of `name`: the name itself when the cached table holds it, an absolute
    /// name as it is when that file exists, else the first search path that has it; "" when
    /// nothing has it.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    /// The whole file: from the cached table first, else from disk. Empty when missing, not
    /// a regular file, unreadable or larger than `limit` bytes (checked before reading).
    std::vector<unsigned char> getDataFromFile(const std::string& name,
                                               size_t limit = kMaxFileBytes) const;
    std::string getStringFromFile(const std::string& name) const;

    /// Folder for saved state; ends with '/'. Created on first use when missing.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    // The cached table (filled from the resource pack at launch).
    void setCacheFileData(const std::string& name, std::vector<unsigned char> bytes);
    void clearCacheFiles() { cache_.clear(); }
    bool isCacheFile(const std::string& name) const { return cache_.count(name) != 0; }
    /// The cached bytes, or empty bytes when the table has no such name.
    std::vector<unsigned char> getCacheFileData(const std::string& name) const;
    size_t cacheFileCount() const { return cache_.size(); }

private:
    FileUtils();
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    std::unordered_map<std::string, std::vector<unsigned char>> cache_;
};

/// Reads the regular file at `path` when it holds at most `limit` bytes: the size is checked
/// before anything is read, and a file that grows while it is read is refused too. False when
/// it is missing, not a regular file, larger or unreadable; `error` (when given) says which.
bool readFileBounded(const std::string& path, size_t limit, std::vector<unsigned char>& bytes,
                     std::string* error = nullptr);

}  // namespace pw
