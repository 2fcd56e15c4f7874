#pragma once
// The player's gold, gems and the counts of every prop and refill bottle, kept in the save
// file "ecruoseremag" in the writable directory. The file is the single source of truth:
// every change reads it, applies the change and writes it back whole.
//
// File format: one 8-byte record per value, no header, in the order gold, gem, the count of
// each prop, the count of each bottle (catalogue order). A record is the value as decimal
// text with a terminating zero byte, each byte k (0..7) XORed with (kScrambleStart + k) & 255.

#include <cstddef>
#include <string>

/// Which part of the file an operation is about; every read and write covers the whole file.
enum R_W_FILE_TYPE { RW_FILE_ALL = 0, RW_FILE_GOLD = 1, RW_FILE_GEM = 2, RW_FILE_PROP = 3 };

class Resource {
public:
    static constexpr int kRecordSize = 8;
    static constexpr unsigned char kScrambleStart = 0x6B;
    /// A record holds at most seven characters; values are kept inside what fits.
    static constexpr int kMaxValue = 9999999;
    static constexpr int kMinValue = -999999;
    /// Largest save file read: thousands of records, far more than any catalogue holds.
    static constexpr size_t kMaxFileBytes = 64 * 1024;

    /// The single instance; the first call creates it and runs `init`. The configuration must
    /// be loaded before (the file layout follows its catalogues).
    static Resource* getInstance();
    /// Drops the instance (tests, and the main control at the end of the process).
    static void destroyInstance();

    /// Start-up: removes a temporary file left by a write cut short, then reads the file when
    /// the store says it was initialised or, failing that, when it exists and reads as a
    /// whole (the store was lost, the file was not: its values stand and the store learns
    /// it again). Otherwise a first start: 40 gold, two of every prop, no bottles, written
    /// to a new file. A file that does not read as a save file is moved aside first, never
    /// overwritten. Returns 1.
    int init();
    /// Reads the whole file into gold, gem and the catalogue counts; a missing file changes
    /// nothing, a missing record reads as 0.
    void readFromFile(R_W_FILE_TYPE type = RW_FILE_ALL);
    /// Writes the whole file; 1 when written, 0 when it could not be (the old file stays).
    int setInFile(R_W_FILE_TYPE type = RW_FILE_ALL);
    void loadSourceNum();
    int getGold();
    int getGem();
    /// Reads the file, sets the value to max(0, value + n), writes; the new value.
    int addGold(int n);
    int addgem(int n);
    /// Writes the file after counts changed in memory.
    void updatePropNum();

    /// Applies the record scramble to `length` bytes in place (it is its own inverse);
    /// 0 for a null buffer, else 1.
    static int decipher(char* buffer, int length);
    /// Full path of the save file.
    static std::string filePath();
    /// The bytes of one record for `value` (clamped into the record's range).
    static std::string encodeRecord(int value);
    /// The value of one scrambled record (8 bytes).
    static int decodeRecord(const char* record);
    /// True when `bytes` read as a save file: gold and gem at least, whole records only, each
    /// a number as this game writes it.
    static bool isWellFormed(const std::string& bytes);

    int gold = 0;
    int gem = 0;

private:
    Resource() = default;
    /// The file's bytes; false when it is missing, too large or cannot be read.
    static bool readBytes(std::string& bytes);
    /// Renames an unreadable file to "<name>.unreadable-<time>"; false when it cannot.
    static bool moveAside();

    // An unreadable file that could not be moved aside: it is never written over.
    bool keepFile_ = false;
};
