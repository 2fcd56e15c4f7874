#include "engine/platform/UserDefault.h"

#include <sqlite3.h>
#include <strings.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <memory>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace pw {
namespace {

constexpr const char* kFileName = "UserDefault.sqlite";
// Files SQLite keeps next to the database; they belong to it and move with it.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

std::unique_ptr<UserDefault>& instance() {
    static std::unique_ptr<UserDefault> inst;
    return inst;
}

bool pathExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

/// Errors that say the file itself is not a usable database (as opposed to busy, full, ...).
bool isInvalidFile(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

/// Runs `sql`, handing every row to `row`; returns SQLITE_OK or the error.
int forEachRow(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        row(stmt);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

/// Leaves a prepared statement reset and unbound when the call that used it ends.
class StatementScope {
public:
    explicit StatementScope(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementScope() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

private:
    sqlite3_stmt* stmt_;
};

}  // namespace

UserDefault* UserDefault::getInstance() {
    auto& inst = instance();
    if (!inst) inst.reset(new UserDefault(FileUtils::getInstance()->getWritablePath() + kFileName));
    return inst.get();
}

void UserDefault::destroyInstance() {
    instance().reset();
}

UserDefault::UserDefault(std::string path) : path_(std::move(path)) {
    OpenResult result = open();
    if (result == OpenResult::NotADatabase && moveAside()) result = open();
    if (result != OpenResult::Ready) {
        logWarn("the store %s is not available: values will not be kept", path_.c_str());
    }
}

UserDefault::~UserDefault() {
    close();
}

UserDefault::OpenResult UserDefault::open() {
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](const char* step, const char* detail = nullptr) {
        if (!detail) detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        logWarn("store %s: %s failed: %s", path_.c_str(), step, detail);
        close();
        return isInvalidFile(rc) ? OpenResult::NotADatabase : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail("open");
    // The file may come from anywhere: its schema gets no say in what our statements do.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_busy_timeout(db_, 2000);
    // Until the file has passed its checks, closing it must keep its log: a broken database
    // is moved aside together with it.
    int keepLog = 1;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &keepLog);

    std::string check;
    rc = forEachRow(db_, "PRAGMA quick_check(1)",
                    [&](sqlite3_stmt* row) { check = columnText(row, 0); });
    if (rc != SQLITE_OK) return fail("integrity check");
    if (check != "ok") {
        rc = SQLITE_CORRUPT;
        return fail("integrity check", check.c_str());
    }

    // A table of another shape cannot hold our values; an absent one is simply created.
    int columns = 0;
    bool keyColumn = false, valueColumn = false;
    rc = forEachRow(db_, "PRAGMA table_info(entries)", [&](sqlite3_stmt* row) {
        ++columns;
        std::string name = columnText(row, 1), type = columnText(row, 2);
        int primaryKey = sqlite3_column_int(row, 5);
        if (name == "key" && strcasecmp(type.c_str(), "TEXT") == 0 && primaryKey == 1) {
            keyColumn = true;
        } else if (name == "value" && strcasecmp(type.c_str(), "INTEGER") == 0 && primaryKey == 0) {
            valueColumn = true;
        }
    });
    if (rc != SQLITE_OK) return fail("schema check");
    if (columns != 0 && !(columns == 2 && keyColumn && valueColumn)) {
        rc = SQLITE_CORRUPT;
        return fail("schema check", "the entries table has another shape");
    }

    // Write-ahead log with synchronous=FULL: a commit appends to the log and syncs it once, so
    // each set is on disk when it returns; a write cut short by a crash leaves a log frame
    // that fails its checksum and is ignored, and the last committed value stands. The
    // rollback journal would give the same guarantee at several syncs per write.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY, value INTEGER);";
    if ((rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail("setup");
    }
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&select_, "SELECT value FROM entries WHERE key = ?1"},
        {&upsert_,
         "INSERT INTO entries(key, value) VALUES(?1, ?2) "
         "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&delete_, "DELETE FROM entries WHERE key = ?1"},
    };
    for (auto& s : statements) {
        if ((rc = sqlite3_prepare_v2(db_, s.sql, -1, s.stmt, nullptr)) != SQLITE_OK) {
            return fail("prepare");
        }
    }
    keepLog = 0;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &keepLog);
    return OpenResult::Ready;
}

void UserDefault::close() {
    for (sqlite3_stmt** stmt : {&select_, &upsert_, &delete_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

bool UserDefault::moveAside() {
    std::string base = path_ + ".corrupt-" + std::to_string(Clock::now());
    std::string target = base;
    for (int n = 2; pathExists(target); ++n)
        target = base + "-" + std::to_string(n);
    if (std::rename(path_.c_str(), target.c_str()) != 0) {
        logWarn("store %s: cannot move the broken file aside", path_.c_str());
        return false;
    }
    // A stale log left beside a new database would be replayed into it.
    for (const char* side : kSideFiles) {
        std::string from = path_ + side;
        if (pathExists(from) && std::rename(from.c_str(), (target + side).c_str()) != 0) {
            logWarn("store %s: cannot move %s aside", path_.c_str(), from.c_str());
            return false;
        }
    }
    logWarn("store %s was not a valid database: moved it to %s and started a new one",
            path_.c_str(), target.c_str());
    return true;
}

std::vector<std::pair<std::string, int>> UserDefault::entries() {
    std::vector<std::pair<std::string, int>> out;
    if (!db_) return out;
    int rc = forEachRow(db_, "SELECT key, value FROM entries ORDER BY key", [&](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return;
        sqlite3_int64 v = sqlite3_column_int64(row, 1);
        if (v < INT_MIN || v > INT_MAX) return;
        out.emplace_back(columnText(row, 0), static_cast<int>(v));
    });
    if (rc != SQLITE_OK) log("store: listing the entries failed: %s", sqlite3_errmsg(db_));
    return out;
}

bool UserDefault::readValue(const char* key, int* value) {
    if (!select_ || !key) return false;
    StatementScope scope(select_);
    int rc = sqlite3_bind_text(select_, 1, key, -1, SQLITE_STATIC);
    if (rc == SQLITE_OK) rc = sqlite3_step(select_);
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) {
        logWarn("store: reading \"%s\" failed: %s", key, sqlite3_errmsg(db_));
        return false;
    }
    // Only what this store writes counts: a 32-bit integer.
    if (sqlite3_column_type(select_, 0) != SQLITE_INTEGER) return false;
    sqlite3_int64 stored = sqlite3_column_int64(select_, 0);
    if (stored < INT_MIN || stored > INT_MAX) return false;
    *value = static_cast<int>(stored);
    return true;
}

void UserDefault::writeValue(const char* key, int value) {
    if (!upsert_ || !key) return;
    // A value the store holds already is not written again: every write ends with a disk sync.
    int stored = 0;
    if (readValue(key, &stored) && stored == value) return;
    StatementScope scope(upsert_);
    int rc = sqlite3_bind_text(upsert_, 1, key, -1, SQLITE_STATIC);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, value);
    if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) logWarn("store: writing \"%s\" failed: %s", key, sqlite3_errmsg(db_));
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    int value = defaultValue;
    return readValue(key, &value) ? value : defaultValue;
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    int value = 0;
    return readValue(key, &value) ? value != 0 : defaultValue;
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    writeValue(key, value);
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    writeValue(key, value ? 1 : 0);
}

bool UserDefault::hasKey(const char* key) {
    int value = 0;
    return readValue(key, &value);
}

void UserDefault::deleteValueForKey(const char* key) {
    if (!delete_ || !key) return;
    StatementScope scope(delete_);
    int rc = sqlite3_bind_text(delete_, 1, key, -1, SQLITE_STATIC);
    if (rc == SQLITE_OK) rc = sqlite3_step(delete_);
    if (rc != SQLITE_DONE) logWarn("store: deleting \"%s\" failed: %s", key, sqlite3_errmsg(db_));
}

}  // namespace pw
