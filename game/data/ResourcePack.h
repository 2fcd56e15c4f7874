#pragma once
// The resource pack "dat": a zip archive of resource files whose bytes are scrambled. At
// launch its entries are listed in the file utilities' cached table, which serves them before
// the loose files; each entry is inflated when it is first read.
//
// Scramble (its own inverse): for a pack of n bytes, the first 4*floor(n/4) bytes are
// little-endian 32-bit words, word i XORed with (n - kPackKeyOffset + i) mod 2^32; each of the
// last n mod 4 bytes is XORed with kPackTailByte.
//
// Loading distrusts the archive: an entry's stated size is capped before anything is
// allocated, and the table as a whole is capped; every entry is read to its end when first
// used and must yield exactly its stated size with a good checksum. A bad entry is skipped
// (then, it leaves the table); the sound ones load.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pw {
class FileUtils;
}

namespace ResourcePack {

constexpr uint32_t kPackKeyOffset = 0x2C6E9B57u;
constexpr unsigned char kPackTailByte = 0xA5;
/// Largest entry accepted, and largest total of inflated bytes one pack may add.
constexpr size_t kMaxEntryBytes = 64u << 20;
constexpr size_t kMaxTotalBytes = 512u << 20;
/// Largest pack file opened.
constexpr uint64_t kMaxPackBytes = 512u << 20;

/// Applies the scramble to `bytes` in place.
void scramble(std::vector<unsigned char>& bytes);

struct LoadResult {
    bool opened = false;  // the unscrambled bytes opened as an archive
    int loaded = 0;       // entries put into the table
    int skipped = 0;      // entries refused at once (stated sizes over the caps, unreadable)
};

/// Takes `pack` over (pass it moved to save a copy) and lists every entry whose
/// stated size is acceptable in `files`' cached table, to be inflated and checked when first
/// read (wrong size, bad checksum or unreadable data: skipped then).
LoadResult load(std::vector<unsigned char> pack, pw::FileUtils& files);
/// The same for the pack file at `path`, mapped rather than read: only the parts of it that
/// the entries read are ever brought in. Nothing opens for a missing, empty or oversized file.
LoadResult loadFile(const std::string& path, pw::FileUtils& files);

/// A scrambled pack of every regular file under `folder`, each named by the folder's own
/// name followed by its path inside it ("res/config" for the file config of a folder res).
/// Entries are sorted by name and carry a fixed date, so the same files give the same pack.
/// False with `error` set when the folder cannot be read.
bool build(const std::string& folder, std::vector<unsigned char>& pack, std::string& error);

/// A scrambled pack of the given entries (name, bytes), in that order. Entries are deflated,
/// or stored where deflating saves less than a tenth. Empty when an entry is larger than the
/// game loads or the archive cannot be written.
std::vector<unsigned char> buildFromEntries(
    const std::vector<std::pair<std::string, std::vector<unsigned char>>>& entries);

}  // namespace ResourcePack

/// With `load` false, empties the cached table. With `load` true, loads the pack named "dat"
/// (looked up like any resource) into it; true when a pack was found and opened.
bool initCacheFile(bool load);
