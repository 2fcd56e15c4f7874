// The desktop's folder for saved state, from XDG_DATA_HOME or the home folder.
#include "hosts/desktop/DesktopPaths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// mkdir -p, private to the user for the folders it makes.
bool makeFolders(const std::string& path, std::string& error) {
    // Each slash ends one parent, and the end of the path counts as a last slash: "/a/b" tries
    // "/a", then "/a/b". Starting at 1 skips the root, which would give an empty name.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') continue;
        std::string part = path.substr(0, i);
        struct stat st;
        if (::stat(part.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) continue;
            error = part + " is not a folder";
            return false;
        }
        // EEXIST is accepted because another process may make the folder between the stat and this
        // call.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot make " + part + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

}  // namespace

std::string desktopWritableDir(std::string& error) {
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A relative or empty value counts as unset, so the folder does not depend on the working
    // directory.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else if (home && home[0] == '/') {
        base = std::string(home) + "/.local/share";
    } else {
        error = "neither XDG_DATA_HOME nor HOME names a folder";
        return "";
    }
    std::string dir = base + "/pipwick";
    if (!makeFolders(dir, error)) return "";
    // The closing slash lets a caller append a file name directly.
    return dir + "/";
}
