#include "game/data/Resource.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "game/data/AtomicFile.h"
#include "game/data/GameConfig.h"
#include "game/data/StoreKeys.h"

namespace {
std::unique_ptr<Resource> gInstance;

// The save file's bytes as they are on disk; empty when it cannot be read.
std::string savedBytes(const std::string& path) {
    std::string bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    char chunk[512];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.append(chunk, n);
    std::fclose(f);
    return bytes;
}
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
    pw::UserDefault* store = pw::UserDefault::getInstance();
    if (store->getBoolForKey(StoreKey::kSaveFileReady, false)) {
        readFromFile(RW_FILE_ALL);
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

std::string Resource::filePath() {
    return pw::FileUtils::getInstance()->getWritablePath() + "ecruoseremag";
}

int Resource::decipher(char* buffer, int length) {
    if (!buffer) return 0;
    for (int k = 0; k < length; ++k) {
        buffer[k] = static_cast<char>(buffer[k] ^ static_cast<char>((kScrambleStart + k) & 0xFF));
    }
    return 1;
}

std::string Resource::encodeRecord(int value) {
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
    FILE* f = std::fopen(filePath().c_str(), "rb");
    if (!f) return;
    std::vector<char> bytes;
    char chunk[512];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);

    size_t next = 0;
    auto nextValue = [&]() {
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
    std::string bytes = encodeRecord(gold) + encodeRecord(gem);
    if (GameConfig* config = GameConfig::getInst()) {
        for (const PropData& p : config->props)
            bytes += encodeRecord(p.count);
        for (const TiliBottleData& b : config->tiliBottles)
            bytes += encodeRecord(b.count);
    }
    // The same bytes are not written again: every write ends with a disk sync.
    const std::string path = filePath();
    if (savedBytes(path) == bytes) return 1;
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
