/*
 * Resolves resource names to paths or bytes and provides the folder for saved state. A look-up
 * tries the overlay folder, then the in-memory table, then the disk, and the first hit wins. Table
 * entries may be deferred: the first look-up that reaches one runs its loader, even through a
 * const method. Bytes read from disk come through readFileBounded, which caps their size. Folders
 * are stored with a trailing slash so that a name can be appended directly.
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/base/Log.h"

namespace pw {
namespace {

std::unique_ptr<FileUtils>& instance() {
    static std::unique_ptr<FileUtils> inst;
    return inst;
}

std::string withSlash(std::string path) {
    if (path.empty()) return "./";
    if (path.back() != '/') path += '/';
    return path;
}

// A name with a NUL byte cannot name a file: the C calls would see only its first part.
bool isRegularFile(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// mkdir -p with owner-only permissions for every folder it creates.
bool makeDirectories(const std::string& dir) {
    // Each slash after the first character ends a prefix to create: "/a/b/" makes "/a", then
    // "/a/b". A last part without a trailing slash is not created, so the path passed in has to
    // end in one.
    for (size_t pos = dir.find('/', 1); pos != std::string::npos; pos = dir.find('/', pos + 1)) {
        std::string part = dir.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) return true;
    // stat succeeded, so errno is set by hand for the warning getWritablePath builds from it.
    errno = ENOTDIR;
    return false;
}

// The per-user data folder: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::string defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored; "/data" gives "/data/pipwick/".
    if (xdg && xdg[0] == '/') return withSlash(xdg) + "pipwick/";
    std::string home;
    if (const char* env = std::getenv("HOME"); env && env[0] == '/') {
        home = env;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    }
    if (home.empty()) return "./pipwick/";
    return withSlash(home) + ".local/share/pipwick/";
}

}  // namespace

bool readFileBounded(const std::string& path, size_t limit, std::vector<unsigned char>& bytes,
                     std::string* error) {
    bytes.clear();
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        // A refused read leaves no partial content behind; getDataFromFile relies on this and
        // returns its buffer either way.
        bytes.clear();
        return false;
    };
    if (path.empty() || path.find('\0') != std::string::npos) return fail("no such file");
    // O_NONBLOCK keeps a FIFO swapped in after an earlier check from blocking open.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat st;
    // Checking the open descriptor instead of the path ties the checks to the very file that is
    // read below.
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(ok ? "not a regular file" : std::strerror(errno));
    }
    if (static_cast<uint64_t>(st.st_size) > limit) {
        ::close(fd);
        return fail("larger than " + std::to_string(limit >> 20) + " MiB");
    }
    // One byte more than the size seen, so that a file of that size ends in one read and one
    // that has grown since shows it.
    bytes.resize(static_cast<size_t>(st.st_size) + 1);
    size_t used = 0;
    std::string problem;
    for (;;) {
        if (used == bytes.size()) {
            if (bytes.size() > limit) {
                problem = "larger than " + std::to_string(limit >> 20) + " MiB";
                break;
            }
            // With a limit of 100 and a file first seen at 40 bytes, the buffer goes 41, 82, 101.
            // The cap of limit + 1 lets a file of exactly 100 bytes reach its end with a byte to
            // spare, while a full buffer of 101 proves the file too large.
            bytes.resize(std::min(bytes.size() * 2, limit + 1));
        }
        ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        // A signal arrived before any byte was read, so the same read is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = std::strerror(errno);
            break;
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    if (!problem.empty()) return fail(problem);
    bytes.resize(used);
    return true;
}

FileUtils::FileUtils() = default;

FileUtils* FileUtils::getInstance() {
    auto& inst = instance();
    if (!inst) inst.reset(new FileUtils());
    return inst.get();
}

// Pointers obtained from getInstance dangle after this; its next call builds a new instance with
// nothing configured.
void FileUtils::destroyInstance() {
    instance().reset();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const std::string& p : paths)
        searchPaths_.push_back(withSlash(p));
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string stored = withSlash(path);
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), std::move(stored));
    } else {
        searchPaths_.push_back(std::move(stored));
    }
}

void FileUtils::setOverlayPath(const std::string& path) {
    // An empty path must stay empty to mean no overlay: withSlash would turn it into "./" and make
    // the working directory the overlay.
    overlayPath_ = path.empty() ? std::string() : withSlash(path);
}

std::string FileUtils::overlayFile(const std::string& name) const {
    if (overlayPath_.empty() || name.empty() || name.front() == '/') return "";
    std::string candidate = overlayPath_ + name;
    return isRegularFile(candidate) ? candidate : "";
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (std::string overlay = overlayFile(name); !overlay.empty()) return overlay;
    if (isCacheFile(name)) return name;
    // With no search paths set, a relative name is tried against the working directory.
    if (name.front() == '/' || searchPaths_.empty()) return isRegularFile(name) ? name : "";
    for (const std::string& dir : searchPaths_) {
        std::string candidate = dir + name;
        if (isRegularFile(candidate)) return candidate;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& name, size_t limit) const {
    std::string path = overlayFile(name);
    if (path.empty()) {
        // The table is asked before the path is resolved, because a cached name resolves to itself
        // and would then be opened as a file on disk.
        if (const std::vector<unsigned char>* bytes = cachedBytes(name)) return *bytes;
        path = fullPathForFilename(name);
    }
    if (path.empty()) return {};
    std::vector<unsigned char> bytes;
    std::string error;
    if (!readFileBounded(path, limit, bytes, &error))
        logWarn("cannot read %s: %s", path.c_str(), error.c_str());
    return bytes;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::vector<unsigned char> bytes = getDataFromFile(name);
    return std::string(bytes.begin(), bytes.end());
}

std::string FileUtils::getWritablePath() const {
    std::string path = writablePath_.empty() ? defaultWritablePath() : writablePath_;
    if (!makeDirectories(path)) {
        logWarn("cannot create the writable folder %s: %s", path.c_str(), std::strerror(errno));
    }
    // The path is returned even when the folder could not be made, so callers must expect their
    // own opens to fail.
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = path.empty() ? std::string() : withSlash(path);
}

void FileUtils::setCacheFileData(const std::string& name, std::vector<unsigned char> bytes) {
    // The null loader marks the bytes as ready; an earlier entry of this name, deferred or not, is
    // replaced.
    cache_[name] = CacheEntry{std::move(bytes), nullptr};
}

void FileUtils::setCacheFileLoader(const std::string& name, CacheFileLoader loader) {
    cache_[name] = CacheEntry{{}, std::move(loader)};
}

std::vector<unsigned char> FileUtils::getCacheFileData(const std::string& name) const {
    const std::vector<unsigned char>* bytes = cachedBytes(name);
    return bytes ? *bytes : std::vector<unsigned char>();
}

const std::vector<unsigned char>* FileUtils::cachedBytes(const std::string& name) const {
    auto it = cache_.find(name);
    if (it == cache_.end()) return nullptr;
    CacheEntry& entry = it->second;
    if (entry.loader) {
        // The loader is taken out before it runs, so it is called at most once and whatever it
        // captured is released when this block ends.
        CacheFileLoader loader = std::move(entry.loader);
        entry.loader = nullptr;
        if (!loader(entry.bytes)) {
            cache_.erase(it);
            return nullptr;
        }
    }
    // Points into the table, so it holds only until the entry is replaced or removed; the callers
    // here copy the bytes or just test for null.
    return &entry.bytes;
}

}  // namespace pw
