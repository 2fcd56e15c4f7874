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
    static FileUtils* getInstance();
    /// Drops the instance (search paths, writable path and the cached table); tests use it.
    static void destroyInstance();

    /// Folders searched in order for relative names. Each ends with '/' once stored.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    /// A folder whose files win over everything else, the cached table included: a designer's
    /// own copy of res/ laid over the built resources. Empty (the default): no overlay.
    void setOverlayPath(const std::string& path);
    const std::string& getOverlayPath() const { return overlayPath_; }

    /// The full path of `name`: the overlay's file when it has one, the name itself when the
    /// cached table holds it, an absolute
    /// name as it is when that file exists, else the first search path that has it; "" when
    /// nothing has it.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    /// The whole file: from the overlay first, then the cached table, else from the search
    /// paths. Empty when missing.
    std::vector<unsigned char> getDataFromFile(const std::string& name) const;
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
    std::string overlayFile(const std::string& name) const;

    std::vector<std::string> searchPaths_;
    std::string overlayPath_;
    std::string writablePath_;
    std::unordered_map<std::string, std::vector<unsigned char>> cache_;
};

}  // namespace pw
