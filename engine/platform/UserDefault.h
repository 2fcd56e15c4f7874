#pragma once
// The key-value store: integers and booleans by key, with defaults. Backed by an SQLite
// database file in the writable directory; every write is durable when the call returns.
// A database file that cannot be opened or read is moved aside and replaced by a new one.

#include <cstdint>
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

    ~UserDefault();

private:
    enum class OpenResult { Ready, NotADatabase, Failed };

    explicit UserDefault(std::string path);
    OpenResult open();
    void close();
    bool moveAside();
    /// Reads the stored integer of `key`; false when the key is missing or unreadable.
    bool readValue(const char* key, int* value);
    void writeValue(const char* key, int value);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
};

}  // namespace pw
