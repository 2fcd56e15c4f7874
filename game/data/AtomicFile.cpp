// Crash-safe file replacement: write beside, flush, rename, flush the folder.
#include "game/data/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

void syncFolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // The slash is kept so that "/a" gives "/" and not an empty name; a bare "a" gives ".".
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool writeFileAtomically(const std::string& path, const void* data, size_t size) {
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    // fflush() must come before fsync(), which cannot see bytes still held in the stream's buffer.
    bool ok = (size == 0 || std::fwrite(data, 1, size, f) == size) && std::fflush(f) == 0 &&
              ::fsync(fileno(f)) == 0;
    // fclose() stands first so that it runs even after a failed write.
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    syncFolderOf(path);
    return true;
}
