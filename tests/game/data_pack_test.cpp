// The resource pack: the scramble, serving packed files before loose ones, building packs,
// and crafted archives that must load their sound entries and nothing else.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "game/data/GameConfig.h"
#include "game/data/ResourcePack.h"
#include "tests/support/Harness.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Entries = std::vector<std::pair<std::string, Bytes>>;

Bytes bytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Little-endian, as zip stores its fields. The top byte is widened before the shift because 0x80
// or more shifted by 24 would not fit in an int. There is no bounds check: at + 3 must lie inside
// b.
uint32_t word(const Bytes& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
void setWord(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
uint16_t half(const Bytes& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// The plain zip inside a pack, and back.
Bytes unscrambled(Bytes pack) {
    // Scrambling undoes itself, so this one call also turns a plain zip into a pack. The by-value
    // parameter leaves the caller's bytes alone.
    ResourcePack::scramble(pack);
    return pack;
}

// Changes a 32-bit field of the named entry in its local header (offset `local`) and in the
// central directory (offset `central`); -1 leaves that copy alone.
void patch(Bytes& zip, const std::string& name, int local, int central,
           uint32_t (*change)(uint32_t)) {
    // Tries successive byte offsets instead of walking the directory. The bound keeps the fixed 46
    // bytes of a central header, the longer of the two kinds, inside the buffer, so the header
    // reads below need no checks of their own.
    for (size_t at = 0; at + 46 < zip.size(); ++at) {
        uint32_t sig = word(zip, at);
        // The name follows the fixed header, 30 bytes for a local one and 46 for a central one. A
        // nameAt of 0 marks a position without a signature; the length read next is then
        // meaningless, and the check below skips it.
        size_t nameAt = sig == 0x04034b50u ? at + 30 : sig == 0x02014b50u ? at + 46 : 0;
        size_t nameLen = half(zip, sig == 0x04034b50u ? at + 26 : at + 28);
        if (!nameAt || nameLen != name.size() || nameAt + nameLen > zip.size() ||
            std::memcmp(&zip[nameAt], name.data(), nameLen) != 0) {
            continue;
        }
        int offset = sig == 0x04034b50u ? local : central;
        if (offset >= 0) setWord(zip, at + offset, change(word(zip, at + offset)));
    }
}
// Field offsets: local header, central directory.
constexpr int kCrc[] = {14, 16}, kPackedSize[] = {18, 20}, kSize[] = {22, 24};

// The temporary folder is the resource root, so a pack written there as dat is what
// initCacheFile() finds. The tests observe the result through the shared FileUtils instance, which
// is fetched only after harness is built because members initialise in declaration order.
class Pack : public ::testing::Test {
protected:
    static pwtest::Harness::Options rootAt(const pwtest::TempDir& dir) {
        pwtest::Harness::Options o;
        o.resourceRoot = dir.path();
        return o;
    }
    pwtest::TempDir root;
    pwtest::Harness harness{rootAt(root)};
    pw::FileUtils* files = pw::FileUtils::getInstance();
};

TEST(PackScramble, WordsTakeTheKeyAndTheTailTakesTheFixedByte) {
    // Zero bytes show what the scramble mixes in. The key comes from the buffer length, so data
    // must be unscrambled at the same length. For 10 bytes, two words take k and k + 1, and bytes
    // 8 and 9 take the fixed byte; 8 has no tail, 3 has only a tail, and 0 has neither.
    for (size_t n : {10u, 8u, 3u, 0u}) {
        Bytes zeros(n, 0);
        ResourcePack::scramble(zeros);
        uint32_t k = static_cast<uint32_t>(n) - ResourcePack::kPackKeyOffset;
        SCOPED_TRACE(n);
        for (size_t i = 0; i < n / 4; ++i)
            EXPECT_EQ(word(zeros, 4 * i), k + i);
        for (size_t i = n / 4 * 4; i < n; ++i)
            EXPECT_EQ(zeros[i], ResourcePack::kPackTailByte);
        ResourcePack::scramble(zeros);
        EXPECT_EQ(zeros, Bytes(n, 0));  // its own inverse
    }
}

TEST_F(Pack, PackedFilesAreServedBeforeLooseOnes) {
    root.write("res/config", "loose config");
    root.write("res/other", "loose other");
    Bytes pack = ResourcePack::buildFromEntries({{"res/config", bytesOf("packed config")}});
    root.write("dat", std::string(pack.begin(), pack.end()));

    // Only res/config is in the pack, so res/other falls back to the loose file. A packed name
    // resolves to itself, not to a path under the root.
    EXPECT_TRUE(initCacheFile(true));
    EXPECT_EQ(files->getStringFromFile("res/config"), "packed config");
    EXPECT_EQ(files->getStringFromFile("res/other"), "loose other");
    EXPECT_EQ(files->fullPathForFilename("res/config"), "res/config");
    EXPECT_TRUE(files->isCacheFile("res/config"));

    initCacheFile(false);
    EXPECT_EQ(files->getStringFromFile("res/config"), "loose config");
}

TEST_F(Pack, WithoutAPackTheTableStaysAsItWas) {
    // An entry set by hand shows that neither a missing dat nor an unreadable one clears the
    // table.
    files->setCacheFileData("res/kept", bytesOf("x"));
    EXPECT_FALSE(initCacheFile(true));
    EXPECT_TRUE(files->isCacheFile("res/kept"));
    root.write("dat", "not an archive at all");
    EXPECT_FALSE(initCacheFile(true));
    EXPECT_EQ(files->cacheFileCount(), 1u);
}

TEST_F(Pack, TheGameConfigurationLoadsFromAPackAlone) {
    Bytes pack;
    std::string error;
    ASSERT_TRUE(ResourcePack::build(std::string(PIPWICK_SOURCE_DIR) + "/res", pack, error))
        << error;
    // The temporary root holds nothing but dat, so the configuration files must come from the
    // pack, which has to be opened before init().
    root.write("dat", std::string(pack.begin(), pack.end()));
    ASSERT_TRUE(initCacheFile(true));
    GameConfig config;
    config.init();
    EXPECT_GE(config.TotalLevel, 30);
    EXPECT_EQ(config.levels.size(), static_cast<size_t>(config.TotalLevel));
    EXPECT_FALSE(config.levels[0].targetGrids.empty());
    EXPECT_FALSE(config.bubbles.empty());
    EXPECT_FALSE(config.configDoc.isNull());
}

TEST_F(Pack, BuildingNamesEntriesByTheFolderAndIsRepeatable) {
    root.write("src/res/config", "c");
    root.write("src/res/music/click.wav", "w");
    Bytes first, second;
    std::string error;
    ASSERT_TRUE(ResourcePack::build(root.file("src/res"), first, error)) << error;
    // The trailing slash must not change the entry names, which start at the folder's own name:
    // src/res/config becomes res/config.
    ASSERT_TRUE(ResourcePack::build(root.file("src/res/"), second, error)) << error;
    EXPECT_EQ(first, second);
    ResourcePack::LoadResult r = ResourcePack::load(first, *files);
    EXPECT_EQ(r.loaded, 2);
    EXPECT_EQ(files->getStringFromFile("res/music/click.wav"), "w");
    EXPECT_EQ(files->getStringFromFile("res/config"), "c");
    EXPECT_FALSE(ResourcePack::build(root.file("nothing"), first, error));
    EXPECT_FALSE(error.empty());
}

// Pictures and sounds are compressed already: they are stored, and load as they were, next
// to deflated text.
TEST_F(Pack, IncompressibleEntriesAreStoredAndLoadWhole) {
    Bytes noise(5000);
    // A fixed seed gives the same bytes on each run. They are taken from high bits because the low
    // bits of such a generator repeat in short cycles, which deflate could compress.
    uint32_t x = 12345;
    for (unsigned char& b : noise) {
        x = x * 1103515245u + 12345u;
        b = static_cast<unsigned char>(x >> 23);
    }
    const Bytes text(5000, 't');
    const Bytes empty;
    Bytes pack =
        ResourcePack::buildFromEntries({{"res/a.png", noise}, {"res/b", text}, {"res/c", empty}});
    Bytes zip = unscrambled(pack);
    // Compression method of each local header, in order: stored, deflated, stored.
    std::vector<int> methods;
    for (size_t at = 0; at + 30 < zip.size(); ++at) {
        if (word(zip, at) == 0x04034b50u) methods.push_back(half(zip, at + 8));
    }
    EXPECT_EQ(methods, (std::vector<int>{0, 8, 0}));
    ResourcePack::LoadResult r = ResourcePack::load(pack, *files);
    EXPECT_EQ(r.loaded, 3);
    EXPECT_EQ(files->getCacheFileData("res/a.png"), noise);
    EXPECT_EQ(files->getCacheFileData("res/b"), text);
    // Empty data can also mean a missing entry, so presence is checked separately.
    EXPECT_TRUE(files->isCacheFile("res/c"));
    EXPECT_TRUE(files->getCacheFileData("res/c").empty());
}

TEST_F(Pack, ALaterEntryOfTheSameNameReplacesTheEarlier) {
    Bytes pack = ResourcePack::buildFromEntries(
        {{"a", bytesOf("1")}, {"a", bytesOf("2")}, {"", bytesOf("3")}});
    ResourcePack::LoadResult r = ResourcePack::load(pack, *files);
    EXPECT_EQ(files->getStringFromFile("a"), "2");
    EXPECT_EQ(r.loaded, 2);
}

// A crafted entry between two sound ones: the sound ones load, the crafted one is refused,
// whether it is deflated or stored, and leaves the table.
TEST_F(Pack, CraftedEntriesAreSkipped) {
    const Bytes good(3000, 'g');
    Bytes big;  // inflates to far more than a lying header admits
    for (int i = 0; i < 200000; ++i)
        big.push_back(static_cast<unsigned char>(i % 7));
    Bytes noise(200000);  // stored as it is
    uint32_t x = 99;
    for (unsigned char& b : noise) {
        x = x * 1103515245u + 12345u;
        b = static_cast<unsigned char>(x >> 23);
    }
    struct Case {
        const char* what;
        int field[2];
        uint32_t (*change)(uint32_t);
        bool centralOnly;
    };
    // Both payloads hold 200000 bytes, so the stated size becomes 200010, 100 or, in the central
    // header alone, 400000.
    const Case cases[] = {
        {"stated size above the data",
         {kSize[0], kSize[1]},
         [](uint32_t v) { return v + 10; },
         false},
        {"inflates past its stated size",
         {kSize[0], kSize[1]},
         [](uint32_t) { return 100u; },
         false},
        {"bad checksum", {kCrc[0], kCrc[1]}, [](uint32_t v) { return v ^ 1u; }, false},
        {"stated size beyond the cap",
         {kSize[0], kSize[1]},
         [](uint32_t) { return 0xFFFFFFF0u; },
         false},
        {"packed size beyond the archive",
         {kPackedSize[0], kPackedSize[1]},
         [](uint32_t) { return 0x7FFFFFFFu; },
         false},
        {"headers that disagree", {kSize[0], kSize[1]}, [](uint32_t v) { return v * 2; }, true},
    };
    for (const Case& c : cases) {
        for (const Bytes* payload : {&big, &noise}) {
            SCOPED_TRACE(testing::Message()
                         << c.what << (payload == &big ? ", deflated" : ", stored"));
            // The table belongs to a shared instance, so entries from the previous case have to go
            // first.
            files->clearCacheFiles();
            // The fields are readable only in the plain zip, so the pack is unscrambled, patched
            // and scrambled again before loading.
            Bytes zip = unscrambled(ResourcePack::buildFromEntries(
                {{"res/a", good}, {"res/bad", *payload}, {"res/z", good}}));
            patch(zip, "res/bad", c.centralOnly ? -1 : c.field[0], c.field[1], c.change);
            ResourcePack::LoadResult r = ResourcePack::load(unscrambled(zip), *files);
            EXPECT_TRUE(r.opened);
            // Refused at once when its stated size is over the cap, else when first read.
            EXPECT_EQ(r.loaded + r.skipped, 3);
            // This read must come before the next two checks: an entry refused only when first
            // read stays in the table until then.
            EXPECT_TRUE(files->getCacheFileData("res/bad").empty());
            EXPECT_FALSE(files->isCacheFile("res/bad"));
            EXPECT_EQ(files->cacheFileCount(), 2u);
            EXPECT_EQ(files->getCacheFileData("res/a"), good);
            EXPECT_EQ(files->getCacheFileData("res/z"), good);
        }
    }
}

TEST_F(Pack, BrokenArchivesLoadNothing) {
    Bytes zip = unscrambled(ResourcePack::buildFromEntries({{"res/a", bytesOf("hello")}}));
    // 22 bytes is the length of an end record without a comment, the last thing in the archive.
    Bytes noEnd(zip.begin(), zip.end() - 22);
    Bytes cut(zip.begin(), zip.begin() + zip.size() / 2);
    Bytes farDirectory = zip;
    // The offset field starts at byte 16 of the 22-byte end record, hence 6 bytes before the end.
    setWord(farDirectory, farDirectory.size() - 6, 0x7FFFFFF0u);  // central directory offset
    // The loop scrambles each of these once before loading. The unscrambled zip case is scrambled
    // here as well, so the two cancel out and load() receives the plain zip itself.
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}},
        {"ten bytes", Bytes(10, 0x50)},
        {"unscrambled zip", unscrambled(zip)},
        {"no end record", noEnd},
        {"cut in half", cut},
        {"directory past the end", farDirectory},
    };
    for (const auto& [what, plain] : cases) {
        SCOPED_TRACE(what);
        files->clearCacheFiles();
        ResourcePack::LoadResult r = ResourcePack::load(unscrambled(plain), *files);
        EXPECT_FALSE(r.opened);
        EXPECT_EQ(files->cacheFileCount(), 0u);
    }
}

}  // namespace
