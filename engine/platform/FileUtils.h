#pragma once
// File access by resource name: search paths, whole-file reads, full-path resolution, the
// writable directory, and the in-memory table through which a resource pack serves files
// before the loose ones.

#include <functional>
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
    /// paths. Empty when missing, not a regular file, unreadable or larger than `limit` bytes
    /// (checked before reading).
    std::vector<unsigned char> getDataFromFile(const std::string& name,
                                               size_t limit = kMaxFileBytes) const;
    std::string getStringFromFile(const std::string& name) const;

    /// Folder for saved state; ends with '/'. Created on first use when missing.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    // The cached table (filled from the resource pack at launch).
    /// Produces an entry's bytes when it is first asked for; false when they cannot be had
    /// (the entry then leaves the table, as if it had never been in it).
    using CacheFileLoader = std::function<bool(std::vector<unsigned char>& bytes)>;
    void setCacheFileData(const std::string& name, std::vector<unsigned char> bytes);
    /// An entry whose bytes are made by `loader` on its first use.
    void setCacheFileLoader(const std::string& name, CacheFileLoader loader);
    void clearCacheFiles() { cache_.clear(); }
    /// Whether the table serves `name` (a deferred entry is made ready to know).
    bool isCacheFile(const std::string& name) const { return cachedBytes(name) != nullptr; }
    /// The cached bytes, or empty bytes when the table has no such name.
    std::vector<unsigned char> getCacheFileData(const std::string& name) const;
    /// Entries in the table, deferred ones included.
    size_t cacheFileCount() const { return cache_.size(); }

private:
    struct CacheEntry {
        std::vector<unsigned char> bytes;
        CacheFileLoader loader;  // set while the bytes are still to be made
    };
    FileUtils();
    std::string overlayFile(const std::string& name) const;
    /// The entry's bytes, made first when deferred; nullptr when the table has no such name.
    const std::vector<unsigned char>* cachedBytes(const std::string& name) const;

    std::vector<std::string> searchPaths_;
    std::string overlayPath_;
    std::string writablePath_;
    // Deferred entries are made on first use, also through const look-ups.
    mutable std::unordered_map<std::string, CacheEntry> cache_;
};

/// Reads the regular file at `path` when it holds at most `limit` bytes: the size is checked
/// before anything is read, and a file that grows while it is read is refused too. False when
/// it is missing, not a regular file, larger or unreadable; `error` (when given) says which.
bool readFileBounded(const std::string& path, size_t limit, std::vector<unsigned char>& bytes,
                     std::string* error = nullptr);

}  // namespace pw
