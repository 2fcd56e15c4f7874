// The shared setting of the fuzz targets.

#include "fuzz/targets/FuzzRuntime.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace fuzz {

namespace {

// mkdtemp() writes the real name over the X's inside `pattern`, so the slash can be added only
// afterwards. Without a folder there is nothing to run in, hence the abort.
std::string makeFolder() {
    struct stat st;
    std::string base = ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/pipwick-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern + "/";
}

}  // namespace

const std::string& writableDir() {
    static const std::string dir = makeFolder();
    return dir;
}

void prepareRuntime() {
    static bool ready = false;
    if (!ready) {
        ready = true;
        pw::setLogSink([](pw::LogPriority, const std::string&, const std::string&) {});
        pw::Clock::setFixed(1767225600);
        pw::seedGameRandom(1);
        pw::FileUtils::getInstance()->setWritablePath(writableDir());
        // Registered after writableDir() has built its static string above: exit handlers and
        // static destructors run in reverse order, so the path still exists when this one reads
        // it.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(writableDir(), ec);
        });
        return;
    }
    // The store goes before the folder is emptied, so a file written during its destruction would
    // be removed as well.
    pw::UserDefault::destroyInstance();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(writableDir(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

const std::string& shippedFile(const std::string& name) {
    static std::map<std::string, std::string> files;
    auto it = files.find(name);
    if (it != files.end()) return it->second;
    std::vector<unsigned char> bytes;
    pw::readFileBounded(std::string(PIPWICK_SOURCE_DIR) + "/" + name, pw::FileUtils::kMaxFileBytes,
                        bytes);
    // An empty result is cached too, so a missing file is looked for once. Adding to a std::map
    // leaves the references handed out earlier valid.
    return files[name] = std::string(bytes.begin(), bytes.end());
}

}  // namespace fuzz
