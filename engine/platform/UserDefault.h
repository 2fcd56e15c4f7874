#pragma once
// The key-value store: integers and booleans by key, with defaults. Backed by an SQLite
// database file in the writable directory; every write is durable when the call returns.
//
// The store heals itself. The file is checked in full when it opens and its values are kept
// in memory as well; a file found unusable then or on any later write (damaged, not a
// database, read-only, of an unsupported format, failing with I/O errors) is moved aside
// with a timestamp, a new file takes its place and every value held in memory is written
// into it at once. When no file can be used at all the values live in memory for the rest
// of the run. Each such event is logged once.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace pw {

class UserDefault {
public:
    /// The store in FileUtils' writable directory (file "UserDefault.sqlite"), opened on
    /// first use.
    static UserDefault* getInstance();
    /// Closes the store (tests reopen it after changing the writable directory).
    static void destroyInstance();

    int getIntegerForKey(const char* key, int defaultValue = 0);
    bool getBoolForKey(const char* key, bool defaultValue = false);
    void setIntegerForKey(const char* key, int value);
    void setBoolForKey(const char* key, bool value);
    bool hasKey(const char* key);
    void deleteValueForKey(const char* key);
    /// Every stored key with its integer value (booleans read 0 or 1), in key order.
    std::vector<std::pair<std::string, int>> entries();

    /// Full path of the database file.
    const std::string& getFilePath() const { return path_; }
    /// False once no file could be used: values are then kept for this run only.
    bool isBackedByFile() const { return db_ != nullptr; }

    ~UserDefault();

private:
    // Ready: open and checked. Unusable: the file itself is bad and should be moved aside.
    // Unavailable: the store cannot be used now for another reason (busy, disk full, no
    // folder): the file is left alone.
    enum class OpenResult { Ready, Unusable, Unavailable };

    explicit UserDefault(std::string path);
    OpenResult open(std::string& reason);
    /// Reads every well-formed entry of the open database into values_ (whatever part of a
    /// damaged one can still be read); SQLITE_OK or the error that stopped it.
    int loadValues();
    void close();
    bool moveAside(std::string& target);
    /// Runs one write (`key` set to `value`, or deleted when `value` is null) against the
    /// file; SQLITE_DONE or the error.
    int writeToFile(const char* key, const int* value);
    /// Replaces the file's whole content with values_, in one transaction.
    int writeAllToFile();
    /// Called after a write failed with `rc`: heals the store or keeps the value pending.
    void recover(int rc, const char* what);
    /// Moves the broken file aside, opens a new one and writes values_ into it; without a
    /// usable file the store goes on in memory.
    void replaceFile(const std::string& reason);
    void goMemoryOnly(const std::string& reason);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    // Every value of the store: reads are answered from here.
    std::map<std::string, int> values_;
    // A write failed for a passing reason (busy, disk full): the next write stores everything.
    bool pending_ = false;
    bool reportedPending_ = false;
    int replacements_ = 0;
};

}  // namespace pw
