/*
 * Keeps the player's amounts in memory as a copy of the save file: the getters and adders reload
 * the whole file first, and the adders write it back. A value passes through encodeRecord on its
 * way out and decodeRecord on its way in, and its position in the byte string is its only label.
 * Start-up settles whether the file is usable before loading values from it or writing it. Counts
 * changed in the catalogues have to be saved with updatePropNum before gold or gems are next asked
 * for, because that reload overwrites the counts too.
 */
#include "game/data/Resource.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "game/data/AtomicFile.h"
#include "game/data/GameConfig.h"
#include "game/data/StoreKeys.h"

namespace {
std::unique_ptr<Resource> gInstance;
}  // namespace

Resource* Resource::getInstance() {
    if (!gInstance) {
        gInstance.reset(new Resource());
        gInstance->init();
    }
    return gInstance.get();
}

void Resource::destroyInstance() {
    gInstance.reset();
}

int Resource::init() {
    gold = 0;
    gem = 0;
    const std::string path = filePath();
    // A write cut short leaves its temporary file; the save file itself is whole.
    if (std::remove((path + ".tmp").c_str()) == 0) {
        pw::log("save file: removed the temporary file of an interrupted write");
    }
    struct stat st;
    // lstat looks at the name itself, so a symbolic link counts as existing even when its target
    // is gone. Existing and readable are kept apart because only a file that is there but does not
    // decode has to be moved aside.
    bool exists = ::lstat(path.c_str(), &st) == 0;
    std::string bytes;
    bool readable = exists && readBytes(bytes) && isWellFormed(bytes);
    if (exists && !readable) {
        if (!moveAside()) {
            // Nothing is written over it: the values of this run are not kept.
            pw::logWarn("save file %s is unreadable and cannot be moved aside", path.c_str());
            keepFile_ = true;
            return 1;
        }
    }
    pw::UserDefault* store = pw::UserDefault::getInstance();
    // With the flag set the first-start grant below is out of reach; without a readable file gold
    // and gem stay at the 0 set above.
    if (store->getBoolForKey(StoreKey::kSaveFileReady, false)) {
        if (readable) readFromFile(RW_FILE_ALL);
        return 1;
    }
    if (readable) {
        // The store was lost or replaced; the save file was not.
        readFromFile(RW_FILE_ALL);
        store->setBoolForKey(StoreKey::kSaveFileReady, true);
        pw::logWarn("save file: kept its values although the store did not know it");
        return 1;
    }
    gold = 40;
    if (GameConfig* config = GameConfig::getInst()) {
        for (PropData& p : config->props)
            p.count = 2;
        for (TiliBottleData& b : config->tiliBottles)
            b.count = 0;
    }
    // The file first, then the flag: a crash in between starts over with a fresh file
    // instead of leaving the flag set over a missing file.
    setInFile(RW_FILE_ALL);
    store->setBoolForKey(StoreKey::kSaveFileReady, true);
    return 1;
}

bool Resource::readBytes(std::string& bytes) {
    const std::string path = filePath();
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return false;  // none yet: nothing to say
    std::vector<unsigned char> raw;
    std::string error;
    if (!pw::readFileBounded(path, kMaxFileBytes, raw, &error)) {
        pw::logWarn("save file: cannot read it: %s", error.c_str());
        return false;
    }
    bytes.assign(raw.begin(), raw.end());
    return true;
}

bool Resource::moveAside() {
    const std::string path = filePath();
    std::string base = path + ".unreadable-" + std::to_string(pw::Clock::now());
    std::string target = base;
    struct stat st;
    // rename would replace an existing target, so a free name is sought first: with the base name
    // taken, "-2" is tried, then "-3".
    for (int n = 2; ::lstat(target.c_str(), &st) == 0; ++n)
        target = base + "-" + std::to_string(n);
    if (std::rename(path.c_str(), target.c_str()) != 0) return false;
    pw::logWarn("save file %s was unreadable: moved it to %s and started anew", path.c_str(),
                target.c_str());
    return true;
}

bool Resource::isWellFormed(const std::string& bytes) {
    // Gold and gem make sixteen bytes the smallest save; 20 bytes fail as well, since the last
    // record would be cut.
    if (bytes.size() < 2 * kRecordSize || bytes.size() % kRecordSize != 0) return false;
    for (size_t at = 0; at < bytes.size(); at += kRecordSize) {
        char text[kRecordSize];
        std::copy(bytes.begin() + at, bytes.begin() + at + kRecordSize, text);
        decipher(text, kRecordSize);
        // For "-12" the scan starts at 1, counts two digits and stops on the zero byte at 3, so
        // the record passes; a lone minus sign has no digits and fails.
        int i = text[0] == '-' ? 1 : 0;
        int digits = 0;
        for (; i < kRecordSize && text[i] >= '0' && text[i] <= '9'; ++i)
            ++digits;
        // Digits up to the zero byte, or eight of them filling the record.
        if (digits == 0 || (i < kRecordSize && text[i] != '\0')) return false;
    }
    return true;
}

std::string Resource::filePath() {
    return pw::FileUtils::getInstance()->getWritablePath() + "ecruoseremag";
}

int Resource::decipher(char* buffer, int length) {
    if (!buffer) return 0;
    for (int k = 0; k < length; ++k) {
        // The key byte depends on the position alone: "40" is 0x34 0x30, which 0x6B and 0x6C turn
        // into 0x5F 0x5C.
        buffer[k] = static_cast<char>(buffer[k] ^ static_cast<char>((kScrambleStart + k) & 0xFF));
    }
    return 1;
}

std::string Resource::encodeRecord(int value) {
    // Unused bytes start as zero, so equal values give equal records, and setInFile's comparison
    // with the file on disk depends on that.
    char record[kRecordSize] = {};
    std::snprintf(record, sizeof record, "%d", std::clamp(value, kMinValue, kMaxValue));
    decipher(record, kRecordSize);
    return std::string(record, kRecordSize);
}

int Resource::decodeRecord(const char* record) {
    char text[kRecordSize];
    std::copy(record, record + kRecordSize, text);
    decipher(text, kRecordSize);
    // Decimal text up to the zero byte (or all eight bytes): an optional minus sign, then
    // digits; anything that is not a number reads as 0.
    int i = 0;
    bool negative = false;
    if (text[0] == '-') {
        negative = true;
        i = 1;
    }
    long value = 0;
    int digits = 0;
    for (; i < kRecordSize && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        value = value * 10 + (text[i] - '0');
    }
    if (digits == 0) return 0;
    return static_cast<int>(negative ? -value : value);
}

void Resource::readFromFile(R_W_FILE_TYPE) {
    std::string bytes;
    if (!readBytes(bytes)) return;

    size_t next = 0;
    auto nextValue = [&]() {
        // Values are found by counting: the second prop is value 3 and starts at byte 24.
        // Inserting a prop into the catalogue makes the later records of an existing file read as
        // other counts.
        size_t at = next++ * kRecordSize;
        return at + kRecordSize <= bytes.size() ? decodeRecord(bytes.data() + at) : 0;
    };
    gold = nextValue();
    gem = nextValue();
    if (GameConfig* config = GameConfig::getInst()) {
        for (PropData& p : config->props)
            p.count = nextValue();
        for (TiliBottleData& b : config->tiliBottles)
            b.count = nextValue();
    }
}

int Resource::setInFile(R_W_FILE_TYPE) {
    if (keepFile_) return 0;
    // Records must be joined in the order in which readFromFile takes them.
    std::string bytes = encodeRecord(gold) + encodeRecord(gem);
    if (GameConfig* config = GameConfig::getInst()) {
        for (const PropData& p : config->props)
            bytes += encodeRecord(p.count);
        for (const TiliBottleData& b : config->tiliBottles)
            bytes += encodeRecord(b.count);
    }
    // The same bytes are not written again: every write ends with a disk sync.
    const std::string path = filePath();
    std::string onDisk;
    if (readBytes(onDisk) && onDisk == bytes) return 1;
    return writeFileAtomically(path, bytes.data(), bytes.size()) ? 1 : 0;
}

void Resource::loadSourceNum() {
    readFromFile(RW_FILE_ALL);
}

int Resource::getGold() {
    readFromFile(RW_FILE_GOLD);
    return gold;
}

int Resource::getGem() {
    readFromFile(RW_FILE_GEM);
    return gem;
}

int Resource::addGold(int n) {
    readFromFile(RW_FILE_GOLD);
    // A loss larger than the amount stops at 0: 30 gold and n = -50 give 0. The upper limit is
    // applied before the write so that memory and record hold the same value.
    gold = static_cast<int>(std::max(0L, static_cast<long>(gold) + n));
    gold = std::min(gold, kMaxValue);
    setInFile(RW_FILE_GOLD);
    return gold;
}

int Resource::addgem(int n) {
    readFromFile(RW_FILE_GEM);
    gem = static_cast<int>(std::max(0L, static_cast<long>(gem) + n));
    gem = std::min(gem, kMaxValue);
    setInFile(RW_FILE_GEM);
    return gem;
}

void Resource::updatePropNum() {
    setInFile(RW_FILE_PROP);
}
