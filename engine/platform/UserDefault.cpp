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
// A disk that breaks every new file too is not worth filling with copies: after this many
// replacements in one run the store stays in memory.
constexpr int kMaxReplacements = 3;

std::unique_ptr<UserDefault>& instance() {
    static std::unique_ptr<UserDefault> inst;
    return inst;
}

/// Checks the fields of the database header that SQLite itself reads leniently: the read and
/// write versions (1 or 2) and the schema format (0 to 4, a 32-bit big-endian number; SQLite
/// looks at its low byte only). Empty when they are fine or the file is too short to tell.
std::string headerProblem(const std::string& path) {
    unsigned char header[100];
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "";
    size_t n = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    if (n < sizeof header) return "";
    for (int at : {18, 19}) {
        if (header[at] != 1 && header[at] != 2) return "the header gives an unknown file version";
    }
    uint32_t format = (uint32_t{header[44]} << 24) | (uint32_t{header[45]} << 16) |
                      (uint32_t{header[46]} << 8) | header[47];
    if (format > 4) return "the header gives an unsupported schema format";
    return "";
}

bool pathExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

/// Errors that pass and say nothing about the file (another program holds it, the disk or
/// memory is full): the file is kept and the write tried again later. Every other error of
/// our fixed statements means the file cannot serve as the store.
bool isPassingError(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
            return true;
        default:
            return false;
    }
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
    std::string reason;
    switch (open(reason)) {
        case OpenResult::Ready:
            break;
        case OpenResult::Unusable:
            replaceFile(reason);
            break;
        case OpenResult::Unavailable:
            goMemoryOnly(reason);
            break;
    }
}

UserDefault::~UserDefault() {
    close();
}

UserDefault::OpenResult UserDefault::open(std::string& reason) {
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](const char* step, const char* detail = nullptr) {
        if (!detail) detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        reason = std::string(step) + " failed: " + detail;
        // A file that cannot be created says nothing against the file; one that is there and
        // cannot be opened is as unusable as a damaged one.
        bool unusable = !isPassingError(rc) && pathExists(path_);
        // Whatever part of a damaged file still reads is kept for the new one.
        if (unusable && db_) loadValues();
        close();
        return unusable ? OpenResult::Unusable : OpenResult::Unavailable;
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

    std::string header = headerProblem(path_);
    if (!header.empty()) {
        rc = SQLITE_CORRUPT;
        return fail("header check", header.c_str());
    }
    if (sqlite3_db_readonly(db_, "main") == 1) {
        rc = SQLITE_READONLY;
        return fail("open", "the file is read-only");
    }
    // The whole file, every page and index: the store is small, and a damaged index would
    // otherwise pass here and lose writes later.
    std::string check;
    rc = forEachRow(db_, "PRAGMA integrity_check(1)",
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
    // BEGIN IMMEDIATE takes the write lock: a file that only reads (a header that forbids
    // writing) fails here instead of on the first write.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY, value INTEGER);"
        "BEGIN IMMEDIATE; COMMIT;";
    if ((rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail("setup");
    }
    if ((rc = loadValues()) != SQLITE_OK) return fail("reading the values");
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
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

int UserDefault::loadValues() {
    return forEachRow(db_, "SELECT key, value FROM entries", [&](sqlite3_stmt* row) {
        // Only what this store writes counts: a text key and a 32-bit integer.
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return;
        if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return;
        sqlite3_int64 stored = sqlite3_column_int64(row, 1);
        if (stored < INT_MIN || stored > INT_MAX) return;
        values_[columnText(row, 0)] = static_cast<int>(stored);
    });
}

void UserDefault::close() {
    for (sqlite3_stmt** stmt : {&upsert_, &delete_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

bool UserDefault::moveAside(std::string& target) {
    std::string base = path_ + ".corrupt-" + std::to_string(Clock::now());
    target = base;
    for (int n = 2; pathExists(target) || pathExists(target + "-wal"); ++n)
        target = base + "-" + std::to_string(n);
    if (pathExists(path_) && std::rename(path_.c_str(), target.c_str()) != 0) return false;
    // A stale log left beside a new database would be replayed into it.
    for (const char* side : kSideFiles) {
        std::string from = path_ + side;
        if (pathExists(from) && std::rename(from.c_str(), (target + side).c_str()) != 0) {
            return false;
        }
    }
    return true;
}

int UserDefault::writeToFile(const char* key, const int* value) {
    sqlite3_stmt* stmt = value ? upsert_ : delete_;
    StatementScope scope(stmt);
    int rc = sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
    if (rc == SQLITE_OK && value) rc = sqlite3_bind_int(stmt, 2, *value);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    return rc;
}

int UserDefault::writeAllToFile() {
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE; DELETE FROM entries;", nullptr, nullptr, nullptr);
    for (auto it = values_.begin(); rc == SQLITE_OK && it != values_.end(); ++it) {
        rc = writeToFile(it->first.c_str(), &it->second);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? SQLITE_DONE : rc;
}

void UserDefault::recover(int rc, const char* what) {
    std::string reason = std::string(what) + " failed: " + sqlite3_errmsg(db_);
    if (isPassingError(rc)) {
        // Kept in memory and stored with the next write; said once until a write succeeds.
        pending_ = true;
        if (!reportedPending_) {
            logWarn("store %s: %s; the value is kept and stored again later", path_.c_str(),
                    reason.c_str());
            reportedPending_ = true;
        }
        return;
    }
    replaceFile(reason);
}

void UserDefault::replaceFile(const std::string& reason) {
    close();
    if (++replacements_ > kMaxReplacements) {
        goMemoryOnly(reason + "; new files keep failing");
        return;
    }
    std::string target;
    if (!moveAside(target)) {
        goMemoryOnly(reason + "; the file cannot be moved aside");
        return;
    }
    std::string why;
    int rc = SQLITE_OK;
    if (open(why) != OpenResult::Ready || (rc = writeAllToFile()) != SQLITE_DONE) {
        if (why.empty()) why = std::string("writing the values failed: ") + sqlite3_errstr(rc);
        close();
        goMemoryOnly(reason + "; a new file failed too: " + why);
        return;
    }
    pending_ = false;
    logWarn(
        "store %s was unusable (%s): moved it to %s and started a new one with the %zu values "
        "held in memory",
        path_.c_str(), reason.c_str(), target.c_str(), values_.size());
}

void UserDefault::goMemoryOnly(const std::string& reason) {
    close();
    logWarn("store %s cannot be used (%s): values are kept for this run only", path_.c_str(),
            reason.c_str());
}

std::vector<std::pair<std::string, int>> UserDefault::entries() {
    return std::vector<std::pair<std::string, int>>(values_.begin(), values_.end());
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    if (!key) return defaultValue;
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    if (!key) return defaultValue;
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second != 0;
}

bool UserDefault::hasKey(const char* key) {
    return key && values_.count(key) != 0;
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    if (!key) return;
    // A value the store holds already is not written again: every write ends with a disk sync.
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value && !pending_) return;
    values_[key] = value;
    if (!db_) return;
    int rc = pending_ ? writeAllToFile() : writeToFile(key, &value);
    if (rc == SQLITE_DONE) {
        pending_ = reportedPending_ = false;
        return;
    }
    recover(rc, (std::string("writing \"") + key + "\"").c_str());
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    setIntegerForKey(key, value ? 1 : 0);
}

void UserDefault::deleteValueForKey(const char* key) {
    if (!key) return;
    values_.erase(key);
    if (!db_) return;
    int rc = pending_ ? writeAllToFile() : writeToFile(key, nullptr);
    if (rc == SQLITE_DONE) {
        pending_ = reportedPending_ = false;
        return;
    }
    recover(rc, (std::string("deleting \"") + key + "\"").c_str());
}

}  // namespace pw
