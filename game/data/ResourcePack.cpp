#include "game/data/ResourcePack.h"

#include <unzip.h>
#include <zip.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace ResourcePack {

namespace {

// Undoes the scramble on `n` bytes that stood at `offset` of a pack of `total` bytes.
void unscrambleRange(unsigned char* bytes, uint64_t offset, size_t n, uint64_t total) {
    const uint32_t key = static_cast<uint32_t>(total) - kPackKeyOffset;
    const uint64_t wordBytes = total / 4 * 4;
    for (size_t i = 0; i < n; ++i) {
        uint64_t at = offset + i;
        if (at < wordBytes) {
            uint32_t k = key + static_cast<uint32_t>(at / 4);
            bytes[i] ^= static_cast<unsigned char>(k >> (8 * (at % 4)));
        } else {
            bytes[i] ^= kPackTailByte;
        }
    }
}

// A byte buffer seen by minizip as a file: reads, writes (growing the buffer), seeks. A
// scrambled buffer (a pack as it is stored) reads as the archive it holds.
struct MemoryFile {
    std::vector<unsigned char>* bytes;  // the buffer written to (null when read-only)
    const unsigned char* data;
    uint64_t size;
    uint64_t pos = 0;
    bool scrambled = false;
};

voidpf ZCALLBACK memOpen(voidpf opaque, const void*, int) {
    return opaque;
}

uLong ZCALLBACK memRead(voidpf, voidpf stream, void* buf, uLong size) {
    auto* f = static_cast<MemoryFile*>(stream);
    if (f->pos >= f->size) return 0;
    uint64_t n = std::min<uint64_t>(size, f->size - f->pos);
    std::memcpy(buf, f->data + f->pos, n);
    if (f->scrambled) unscrambleRange(static_cast<unsigned char*>(buf), f->pos, n, f->size);
    f->pos += n;
    return static_cast<uLong>(n);
}

uLong ZCALLBACK memWrite(voidpf, voidpf stream, const void* buf, uLong size) {
    auto* f = static_cast<MemoryFile*>(stream);
    if (!f->bytes) return 0;
    if (f->pos + size > f->bytes->size()) f->bytes->resize(f->pos + size);
    std::memcpy(f->bytes->data() + f->pos, buf, size);
    f->pos += size;
    f->data = f->bytes->data();
    f->size = f->bytes->size();
    return size;
}

ZPOS64_T ZCALLBACK memTell(voidpf, voidpf stream) {
    return static_cast<MemoryFile*>(stream)->pos;
}

long ZCALLBACK memSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* f = static_cast<MemoryFile*>(stream);
    uint64_t base = 0;
    switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET:
            base = 0;
            break;
        case ZLIB_FILEFUNC_SEEK_CUR:
            base = f->pos;
            break;
        case ZLIB_FILEFUNC_SEEK_END:
            base = f->size;
            break;
        default:
            return -1;
    }
    if (offset > f->size || base > f->size - offset) return -1;
    f->pos = base + offset;
    return 0;
}

int ZCALLBACK memClose(voidpf, voidpf) {
    return 0;
}
int ZCALLBACK memError(voidpf, voidpf) {
    return 0;
}

zlib_filefunc64_def memoryFunctions(MemoryFile* file) {
    zlib_filefunc64_def def;
    def.zopen64_file = memOpen;
    def.zread_file = memRead;
    def.zwrite_file = memWrite;
    def.ztell64_file = memTell;
    def.zseek64_file = memSeek;
    def.zclose_file = memClose;
    def.zerror_file = memError;
    def.opaque = file;
    return def;
}

// Reads the current entry into `out`; false when it is not exactly `stated` bytes with a good
// checksum. `archive` is the whole archive: a stored entry is copied straight out of it
// (minizip would copy it a byte at a time) and gets the same checks.
bool readCurrentEntry(unzFile zip, const unz_file_info64& info, const MemoryFile& archive,
                      std::vector<unsigned char>& out) {
    // Opening compares the entry's local header with the directory's record.
    if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
    const uint64_t stated = info.uncompressed_size;
    if (info.compression_method == 0 && !(info.flag & 1)) {
        uint64_t at = unzGetCurrentFileZStreamPos64(zip);
        bool ok =
            info.compressed_size == stated && at <= archive.size && stated <= archive.size - at;
        if (ok) {
            const unsigned char* data = archive.data + at;
            out.assign(data, data + stated);
            if (archive.scrambled) unscrambleRange(out.data(), at, out.size(), archive.size);
            ok = crc32_z(0, out.data(), out.size()) == info.crc;
            if (!ok) out.clear();
        }
        unzCloseCurrentFile(zip);
        return ok;
    }
    out.assign(static_cast<size_t>(stated), 0);
    constexpr unsigned kChunk = 64 * 1024;
    size_t got = 0;
    bool ok = true;
    while (got < out.size()) {
        unsigned want = static_cast<unsigned>(std::min<size_t>(kChunk, out.size() - got));
        int n = unzReadCurrentFile(zip, out.data() + got, want);
        if (n <= 0) {
            ok = false;  // an error, or the data ended before the stated size
            break;
        }
        got += static_cast<size_t>(n);
    }
    unsigned char extra;
    if (ok && unzReadCurrentFile(zip, &extra, 1) != 0) ok = false;  // more than stated
    // Closing checks the checksum once the whole entry was read.
    if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
    return ok;
}

// The raw deflate stream of `bytes`, or nothing when it saves less than a tenth (pictures and
// sounds that are compressed already): such entries are stored, so loading them is a copy.
std::vector<unsigned char> deflated(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 64) return {};
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return {};
    }
    std::vector<unsigned char> out(deflateBound(&z, static_cast<uLong>(bytes.size())));
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
    out.resize(z.total_out);
    deflateEnd(&z);
    if (!done || out.size() > bytes.size() - bytes.size() / 10) return {};
    return out;
}

}  // namespace

void scramble(std::vector<unsigned char>& bytes) {
    const size_t n = bytes.size();
    const uint32_t key = static_cast<uint32_t>(n) - kPackKeyOffset;
    const size_t words = n / 4;
    unsigned char* p = bytes.data();
    for (size_t i = 0; i < words; ++i, p += 4) {
        uint32_t k = key + static_cast<uint32_t>(i);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        uint32_t w;  // a whole word at once: the host's order is the pack's
        std::memcpy(&w, p, 4);
        w ^= k;
        std::memcpy(p, &w, 4);
#else
        for (int b = 0; b < 4; ++b)
            p[b] ^= static_cast<unsigned char>(k >> (8 * b));
#endif
    }
    for (size_t i = 4 * words; i < n; ++i)
        bytes[i] ^= kPackTailByte;
}

namespace {

// A pack's bytes, as stored (scrambled), and who keeps them: a buffer or a mapped file.
struct PackBytes {
    std::shared_ptr<const void> owner;
    const unsigned char* data = nullptr;
    uint64_t size = 0;
};

// The archive open for reading, shared by the table's deferred entries: it lives as long as
// one of them is still to be read.
struct OpenArchive {
    PackBytes pack;
    MemoryFile file{nullptr, nullptr, 0};
    zlib_filefunc64_def functions{};
    unzFile zip = nullptr;

    explicit OpenArchive(PackBytes bytes) : pack(std::move(bytes)) {
        file = MemoryFile{nullptr, pack.data, pack.size, 0, true};
        functions = memoryFunctions(&file);
        zip = unzOpen2_64(&file, &functions);
    }
    ~OpenArchive() {
        if (zip) unzClose(zip);
    }
    OpenArchive(const OpenArchive&) = delete;
    OpenArchive& operator=(const OpenArchive&) = delete;

    // Reads the entry at `pos` with every check of readCurrentEntry.
    bool read(const unz64_file_pos& pos, const unz_file_info64& info,
              std::vector<unsigned char>& out) {
        unz64_file_pos at = pos;
        return unzGoToFilePos64(zip, &at) == UNZ_OK && readCurrentEntry(zip, info, file, out);
    }
};

// Lists the entries of `pack` in `files`' table, each read from the archive on first use.
LoadResult listEntries(PackBytes pack, pw::FileUtils& files) {
    LoadResult result;
    auto archive = std::make_shared<OpenArchive>(std::move(pack));
    unzFile zip = archive->zip;
    if (!zip) return result;
    result.opened = true;
    size_t total = 0;
    for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip)) {
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            break;
        }
        std::string name(info.size_filename, '\0');
        if (unzGetCurrentFileInfo64(zip, &info, name.data(), static_cast<uLong>(name.size()),
                                    nullptr, 0, nullptr, 0) != UNZ_OK) {
            break;
        }
        if (name.empty() || name.back() == '/') continue;  // folder entries hold no file
        unz64_file_pos pos;
        if (info.uncompressed_size > kMaxEntryBytes ||
            info.uncompressed_size > kMaxTotalBytes - total ||
            unzGetFilePos64(zip, &pos) != UNZ_OK) {
            pw::logWarn("resource pack: entry '%s' skipped", name.c_str());
            ++result.skipped;
            continue;
        }
        total += static_cast<size_t>(info.uncompressed_size);
        // Inflated and checked on first use: entries a run never reads cost nothing.
        files.setCacheFileLoader(name, [archive, pos, info, name](std::vector<unsigned char>& out) {
            if (archive->read(pos, info, out)) return true;
            pw::logWarn("resource pack: entry '%s' skipped", name.c_str());
            return false;
        });
        ++result.loaded;
    }
    return result;
}

}  // namespace

LoadResult load(std::vector<unsigned char> pack, pw::FileUtils& files) {
    auto owned = std::make_shared<const std::vector<unsigned char>>(std::move(pack));
    return listEntries(PackBytes{owned, owned->data(), owned->size()}, files);
}

LoadResult loadFile(const std::string& path, pw::FileUtils& files) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    void* mapped = MAP_FAILED;
    if (::fstat(fd, &st) == 0 && st.st_size > 0 &&
        static_cast<uint64_t>(st.st_size) <= kMaxPackBytes) {
        mapped = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    }
    ::close(fd);
    if (mapped == MAP_FAILED) return {};
    const size_t size = static_cast<size_t>(st.st_size);
    // The mapping is read as entries are first used, and goes with the last deferred entry.
    std::shared_ptr<const void> owner(
        mapped, [size](const void* p) { ::munmap(const_cast<void*>(p), size); });
    return listEntries(PackBytes{owner, static_cast<const unsigned char*>(mapped), size}, files);
}

std::vector<unsigned char> buildFromEntries(
    const std::vector<std::pair<std::string, std::vector<unsigned char>>>& entries) {
    std::vector<unsigned char> out;
    MemoryFile file{&out, nullptr, 0};
    zlib_filefunc64_def functions = memoryFunctions(&file);
    zipFile zip = zipOpen2_64(&file, APPEND_STATUS_CREATE, nullptr, &functions);
    if (!zip) return {};
    for (const auto& [name, bytes] : entries) {
        if (bytes.size() > kMaxEntryBytes) {  // the game would refuse it
            zipClose(zip, nullptr);
            return {};
        }
        zip_fileinfo info{};
        info.tmz_date.tm_year = 1980;
        info.tmz_date.tm_mday = 1;
        const unsigned size = static_cast<unsigned>(bytes.size());
        std::vector<unsigned char> packed = deflated(bytes);
        bool ok;
        if (!packed.empty()) {
            ok = zipOpenNewFileInZip2_64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                         Z_DEFLATED, Z_DEFAULT_COMPRESSION, 1, 0) == ZIP_OK &&
                 zipWriteInFileInZip(zip, packed.data(), static_cast<unsigned>(packed.size())) ==
                     ZIP_OK &&
                 zipCloseFileInZipRaw64(zip, size, crc32(0, bytes.data(), size)) == ZIP_OK;
        } else {
            ok = zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0,
                                       0, 0) == ZIP_OK &&
                 zipWriteInFileInZip(zip, bytes.data(), size) == ZIP_OK &&
                 zipCloseFileInZip(zip) == ZIP_OK;
        }
        if (!ok) {
            zipClose(zip, nullptr);
            return {};
        }
    }
    if (zipClose(zip, nullptr) != ZIP_OK) return {};
    scramble(out);
    return out;
}

bool build(const std::string& folder, std::vector<unsigned char>& pack, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path root = fs::path(folder).lexically_normal();
    if (!root.has_filename()) root = root.parent_path();
    if (!fs::is_directory(root, ec)) {
        error = "not a folder: " + folder;
        return false;
    }
    std::vector<std::pair<std::string, std::vector<unsigned char>>> entries;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = (root.filename() / it->path().lexically_relative(root)).generic_string();
        std::vector<unsigned char> bytes;
        std::string why;
        if (!pw::readFileBounded(it->path().string(), kMaxEntryBytes, bytes, &why)) {
            error = "cannot read " + it->path().string() + ": " + why +
                    " (the game loads entries of up to " + std::to_string(kMaxEntryBytes >> 20) +
                    " MiB)";
            return false;
        }
        entries.emplace_back(std::move(name), std::move(bytes));
    }
    if (ec) {
        error = "cannot list " + folder + ": " + ec.message();
        return false;
    }
    if (entries.empty()) {
        error = "nothing to pack: " + folder + " holds no files";
        return false;
    }
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    pack = buildFromEntries(entries);
    if (pack.empty()) {
        error = "cannot build the archive";
        return false;
    }
    if (pack.size() > kMaxPackBytes) {
        error = "the pack would be larger than the game loads (" +
                std::to_string(kMaxPackBytes >> 20) + " MiB)";
        return false;
    }
    return true;
}

}  // namespace ResourcePack

bool initCacheFile(bool load) {
    pw::FileUtils* files = pw::FileUtils::getInstance();
    if (!load) {
        files->clearCacheFiles();
        return false;
    }
    std::string path = files->fullPathForFilename("dat");
    if (path.empty()) return false;
    ResourcePack::LoadResult r = ResourcePack::loadFile(path, *files);
    pw::log("resource pack: %d entries loaded, %d skipped", r.loaded, r.skipped);
    return r.opened;
}
