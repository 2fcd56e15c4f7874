/*
 * Exercises a key-value store kept in an SQLite file: what survives a reopen, what reads as
 * missing, and how a broken file is replaced. The fixture gives each test its own temporary
 * folder, a fixed clock and a log sink whose lines the tests inspect. The store and FileUtils are
 * process-wide instances, so destroying the store and calling getInstance again stands in for a
 * restart of the program. Helpers that use SQLite or plain file access plant damage and inspect
 * the result without going through the store.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "tests/support/TempDir.h"

namespace {

using pw::UserDefault;
using pwtest::TempDir;

// Moved-aside files carry the clock's time in their names, so a fixed time makes the name
// predictable: "UserDefault.sqlite.corrupt-1700000000".
constexpr int64_t kNow = 1700000000;

// Runs SQL on a database file directly, as another program might have left it.
void runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    // Freeing a null message does nothing, so the success path needs no check.
    sqlite3_free(error);
    sqlite3_close(db);
}

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        pw::Clock::setFixed(kNow);
        oldSink_ = pw::setLogSink([this](pw::LogPriority, const std::string&,
                                         const std::string& text) { logged_.push_back(text); });
        useFolder(dir_.path());
    }
    void TearDown() override {
        // Members outlive TearDown, so the store is closed before dir_ is destroyed.
        UserDefault::destroyInstance();
        pw::FileUtils::destroyInstance();
        // The test's sink captures this fixture, so the old one must be back before the fixture
        // goes away.
        pw::setLogSink(oldSink_);
        pw::Clock::setFixed(std::nullopt);
    }

    // Closes the store and points the next getInstance at `folder`.
    void useFolder(const std::string& folder) {
        UserDefault::destroyInstance();
        pw::FileUtils::destroyInstance();
        // Only the path is set here. The store opens at the next getInstance, which leaves tests
        // time to plant a file in the folder first.
        pw::FileUtils::getInstance()->setWritablePath(folder);
    }
    // Pointers from earlier getInstance calls must not be used after this, so callers take the
    // returned one. What they then read has been through the file.
    UserDefault* reopen() {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    // Searches every line logged since logged_ was last cleared, so tests clear it when only later
    // lines should count.
    bool loggedSomething(const std::string& part) const {
        for (const std::string& line : logged_) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    TempDir dir_;
    std::vector<std::string> logged_;
    pw::LogSink oldSink_;
};

TEST_F(UserDefaultTest, ValuesSurviveReopen) {
    struct IntCase {
        const char* key;
        int value;
    } ints[] = {
        {"_maxLevel", 42},
        {"star3", -7},
        {"lowest", INT_MIN},
        {"highest", INT_MAX},
        {"zero", 0},
        // Keys are data, whatever they look like.
        {"x'); DROP TABLE entries; --", 5},
        {"%d %s ?1 :name", 6},
        {"\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87", 9},
    };
    struct BoolCase {
        const char* key;
        bool value;
    } bools[] = {{"rateflag", true}, {"removeAds", false}};

    UserDefault* store = UserDefault::getInstance();
    EXPECT_EQ(store->getFilePath(), dir_.file("UserDefault.sqlite"));
    store->setIntegerForKey("overwritten", 1);
    store->setIntegerForKey("overwritten", 2);
    for (const IntCase& c : ints)
        store->setIntegerForKey(c.key, c.value);
    for (const BoolCase& c : bools)
        store->setBoolForKey(c.key, c.value);

    store = reopen();
    EXPECT_TRUE(std::filesystem::exists(dir_.file("UserDefault.sqlite")));
    EXPECT_EQ(store->getIntegerForKey("overwritten"), 2);
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(store->hasKey(c.key));
        // No case stores 12345, so a lost value cannot pass by way of the default.
        EXPECT_EQ(store->getIntegerForKey(c.key, 12345), c.value);
    }
    for (const BoolCase& c : bools) {
        SCOPED_TRACE(c.key);
        // The default is the opposite of the stored value, so a missing key fails for true and
        // false alike.
        EXPECT_EQ(store->getBoolForKey(c.key, !c.value), c.value);
        // Booleans are stored as 0 and 1.
        EXPECT_EQ(store->getIntegerForKey(c.key, -1), c.value ? 1 : 0);
    }
}

// Every write ends with a disk sync: a value the store holds already is not written again.
TEST_F(UserDefaultTest, OnlyChangedValuesAreWritten) {
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("kept", 3);
    store->setBoolForKey("flag", true);
    // SQLite's write-ahead log grows when a change is committed, so its size tells whether a write
    // reached the disk.
    const std::string log = dir_.file("UserDefault.sqlite-wal");
    auto logSize = [&] { return std::filesystem::file_size(log); };
    const auto before = logSize();
    store->setIntegerForKey("kept", 3);
    store->setBoolForKey("flag", true);
    EXPECT_EQ(logSize(), before);
    store->setIntegerForKey("kept", 4);
    // Shows that the size check can notice a write at all; without it the equality above could
    // hold for the wrong reason.
    EXPECT_GT(logSize(), before);
    EXPECT_EQ(reopen()->getIntegerForKey("kept"), 4);
}

TEST_F(UserDefaultTest, MissingKeysGiveTheirDefaults) {
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("deleted", 3);
    store->setBoolForKey("deletedFlag", true);
    store->deleteValueForKey("deleted");
    store->deleteValueForKey("deletedFlag");
    // Deleting a key that was never set must do no harm.
    store->deleteValueForKey("neverSet");
    // The null key is in the loop below too, where it must read as missing, so this 4 may not be
    // stored anywhere.
    store->setIntegerForKey(nullptr, 4);
    store->deleteValueForKey(nullptr);

    // The cast gives the null the same type as the other entries; a bare nullptr would stop the
    // compiler from deducing the list's type.
    for (const char* key :
         {"neverSet", "deleted", "deletedFlag", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(key ? key : "null key");
        EXPECT_FALSE(store->hasKey(key));
        EXPECT_EQ(store->getIntegerForKey(key), 0);
        EXPECT_EQ(store->getIntegerForKey(key, 10), 10);
        EXPECT_EQ(store->getIntegerForKey(key, -1), -1);
        EXPECT_FALSE(store->getBoolForKey(key));
        EXPECT_TRUE(store->getBoolForKey(key, true));
    }
}

TEST_F(UserDefaultTest, ValuesOfAnotherTypeReadAsMissing) {
    // An INTEGER column in SQLite still accepts text, fractions and NULL, so such rows can exist.
    // 4294967301 is 2^32 + 5: cut to 32 bits it would read as 5, and the loop expects the default
    // 77 instead.
    runSql(dir_.file("UserDefault.sqlite"),
           "CREATE TABLE entries(key TEXT PRIMARY KEY, value INTEGER);"
           "INSERT INTO entries VALUES('text', 'abc'), ('real', 1.5), ('huge', 4294967301),"
           "('null', NULL), ('fine', 8);");
    UserDefault* store = UserDefault::getInstance();
    for (const char* key : {"text", "real", "huge", "null"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store->getIntegerForKey(key, 77), 77);
        EXPECT_TRUE(store->getBoolForKey(key, true));
    }
    // Unreadable rows do not spoil a good one in the same table.
    EXPECT_EQ(store->getIntegerForKey("fine"), 8);
}

// A writer killed at any moment leaves a database that opens and holds a value it wrote.
TEST_F(UserDefaultTest, WriterKilledMidBurstLeavesAWrittenValue) {
    // The seed differs on every run, so the trace below records the delay that was drawn.
    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < 5; ++round) {
        int delayUs = std::uniform_int_distribution<int>(0, 20000)(random);
        SCOPED_TRACE("round " + std::to_string(round) + ", kill after " + std::to_string(delayUs) +
                     " us");
        // An SQLite connection must not be carried across a fork, so the parent closes its store
        // first and the child opens its own.
        UserDefault::destroyInstance();
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Reports each value once its write has returned.
            ::close(fds[0]);
            UserDefault* store = UserDefault::getInstance();
            for (int i = 1;; ++i) {
                store->setIntegerForKey("k", i);
                // A pipe write as small as an int is atomic, so the parent never reads half a
                // number. The child leaves by _exit, or by the signal, and so never runs on into
                // the rest of the test program.
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
            }
        }
        ::close(fds[1]);
        int acknowledged = 0;
        // Blocks until the first value arrives. By then the child has its store open and has
        // written in this round, so a value left by the round before cannot be mistaken for this
        // one's.
        ASSERT_EQ(::read(fds[0], &acknowledged, sizeof acknowledged), sizeof acknowledged);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Confirms that the child died from the signal and did not leave through its own _exit
        // after a failed report.
        ASSERT_TRUE(WIFSIGNALED(status));
        // Drains the reports still in the pipe and keeps the last. The loop ends because the
        // parent closed its own write end and the child is dead, so read meets the end of the
        // pipe.
        for (int v; ::read(fds[0], &v, sizeof v) == sizeof v;)
            acknowledged = v;
        ::close(fds[0]);

        // The last acknowledged write, or the one in flight when the signal came.
        int k = UserDefault::getInstance()->getIntegerForKey("k", -1);
        // If the kill falls between storing 57 and reporting it, the parent knows of 56 and the
        // file holds 57. Anything lower is a lost write.
        EXPECT_TRUE(k == acknowledged || k == acknowledged + 1)
            << "k = " << k << ", last acknowledged " << acknowledged;
        // A "moved" line would mean the store took the file for broken and replaced it; a kill
        // must not lead to that.
        EXPECT_FALSE(loggedSomething("moved")) << (logged_.empty() ? "" : logged_.back());
    }
}

TEST_F(UserDefaultTest, BrokenDatabaseIsMovedAsideAndReplaced) {
    // A fixed seed gives the same garbage on every run.
    std::mt19937 random(7);
    std::string garbage(8192, '\0');
    for (char& c : garbage)
        c = static_cast<char>(random());

    // A real database with enough rows to span many pages, cut short or damaged.
    TempDir scratch;
    std::string full = scratch.file("full.sqlite");
    runSql(full,
           "CREATE TABLE entries(key TEXT PRIMARY KEY, value INTEGER);"
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
           "INSERT INTO entries SELECT 'key' || i, i FROM n;");
    std::string fullBytes = pwtest::readFile(full);
    // The first two thirds keep the header, so the file still begins like a database while its
    // later pages are gone.
    std::string truncated = fullBytes.substr(0, fullBytes.size() * 2 / 3);
    std::string damaged = fullBytes;
    // Swaps 4096 bytes from the middle on for garbage; the length and the header stay as they
    // were.
    damaged.replace(damaged.size() / 2, 4096, garbage, 0, 4096);

    struct Case {
        const char* label;
        std::string bytes;
        const char* sql;  // applied to the file instead when there are no bytes
        bool withLog;
    } cases[] = {
        {"random bytes", garbage, nullptr, true},
        {"a page overwritten", damaged, nullptr, false},
        {"truncated", truncated, nullptr, false},
        {"value column of another type", "",
         "CREATE TABLE entries(key TEXT PRIMARY KEY, value TEXT);"
         "INSERT INTO entries VALUES('a', 'b');",
         false},
        {"key not the primary key", "", "CREATE TABLE entries(key TEXT, value INTEGER);", false},
        {"extra column", "",
         "CREATE TABLE entries(key TEXT PRIMARY KEY, value INTEGER, more INTEGER);", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string folder = dir_.file(c.label) + "/";
        std::string db = folder + "UserDefault.sqlite";
        std::string aside = db + ".corrupt-" + std::to_string(kNow);
        if (c.sql) {
            std::filesystem::create_directories(folder);
            runSql(db, c.sql);
        } else {
            dir_.write(std::string(c.label) + "/UserDefault.sqlite", c.bytes);
        }
        std::string before = pwtest::readFile(db);
        std::string logBytes = "stale log from an earlier run";
        if (c.withLog) dir_.write(std::string(c.label) + "/UserDefault.sqlite-wal", logBytes);
        useFolder(folder);
        // Drops the lines of the case before, so "moved" has to come from this one.
        logged_.clear();

        UserDefault* store = UserDefault::getInstance();
        // The copy must match byte for byte: the broken file is moved, not repaired or rewritten.
        EXPECT_EQ(pwtest::readFile(aside), before);
        // The log has to move along with its database, or the new file would start out beside a
        // log that belongs to the old one.
        if (c.withLog) {
            EXPECT_EQ(pwtest::readFile(aside + "-wal"), logBytes);
        }
        EXPECT_TRUE(loggedSomething("moved"));
        // One of the planted tables has a row 'a' holding text; it must not turn up in the new
        // store.
        EXPECT_FALSE(store->hasKey("a"));
        store->setIntegerForKey("a", 11);
        store->setBoolForKey("b", true);
        store = reopen();
        EXPECT_EQ(store->getIntegerForKey("a"), 11);
        EXPECT_TRUE(store->getBoolForKey("b"));
    }
}

TEST_F(UserDefaultTest, EarlierBrokenCopiesAreKept) {
    std::string db = dir_.file("UserDefault.sqlite");
    std::string aside = db + ".corrupt-" + std::to_string(kNow);
    // The clock stands still, so both broken files ask for the same name. The second gets "-2"
    // added instead of overwriting the first.
    for (const char* bytes : {"first broken file", "second broken file"}) {
        UserDefault::destroyInstance();
        dir_.write("UserDefault.sqlite", std::string(bytes) + std::string(600, '#'));
        UserDefault::getInstance();
    }
    EXPECT_EQ(pwtest::readFile(aside), "first broken file" + std::string(600, '#'));
    EXPECT_EQ(pwtest::readFile(aside + "-2"), "second broken file" + std::string(600, '#'));
}

TEST_F(UserDefaultTest, UnusableFolderKeepsValuesForTheRun) {
    // A file where the folder should be: nothing can be created below it.
    dir_.write("blocker", "not a folder");
    useFolder(dir_.file("blocker/save"));
    UserDefault* store = UserDefault::getInstance();
    EXPECT_FALSE(store->isBackedByFile());
    for (int i = 0; i < 10; ++i)
        store->setIntegerForKey("k", i);
    store->setBoolForKey("b", true);
    store->setIntegerForKey("gone", 1);
    store->deleteValueForKey("gone");
    // With no file behind it the store still overwrites and deletes as usual: the last of the ten
    // writes, 9, is what reads back.
    EXPECT_EQ(store->getIntegerForKey("k", -1), 9);
    EXPECT_TRUE(store->getBoolForKey("b", false));
    EXPECT_FALSE(store->hasKey("gone"));
    // Said once, not on every write.
    int storeLines = 0;
    // Each comparison adds 0 or 1, so this counts the lines that name the database file.
    for (const std::string& line : logged_)
        storeLines += line.find("UserDefault.sqlite") != std::string::npos;
    EXPECT_EQ(storeLines, 1);
    EXPECT_EQ(pwtest::readFile(dir_.file("blocker")), "not a folder");
}

// Sets the byte at `offset` of a file.
void setByte(const std::string& path, long offset, unsigned char value) {
    // "r+b" changes the byte in place; a mode that starts with "w" would empty the file first.
    FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fseek(f, offset, SEEK_SET), 0);
    ASSERT_EQ(std::fputc(value, f), value);
    std::fclose(f);
}

std::string pragmaResult(const std::string& path, const char* pragma) {
    sqlite3* db = nullptr;
    // Read-only, so looking at a damaged file cannot alter it.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    std::string result = "(error)";
    if (sqlite3_prepare_v2(db, pragma, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        // The text belongs to the statement, so it is copied before the statement is finalized.
        result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    // Finalizing comes first because sqlite3_close refuses to close while a statement is still
    // open.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

// Files that open as databases but cannot serve as the store: each is moved aside at the
// next start, what still reads of it is kept, and the store goes on storing.
TEST_F(UserDefaultTest, DamagedStoresAreReplacedKeepingWhatReads) {
    struct Case {
        const char* label;
        std::function<void(const std::string&)> damage;
        bool valuesReadable;  // the old values can still be read out of the file
    } cases[] = {
        // Write version 3: SQLite may read the file but must not write it.
        {"header says read-only", [](const std::string& db) { setByte(db, 18, 3); }, true},
        // Schema format 5: "unsupported file format".
        {"unsupported format", [](const std::string& db) { setByte(db, 47, 5); }, false},
        // A schema format field out of range that SQLite would read past.
        {"schema format field damaged", [](const std::string& db) { setByte(db, 44, 5); }, true},
        // An index entry that no longer matches its row: the quick check passes it, and a
        // look-up through the index misses the row.
        {"index page damaged",
         [](const std::string& db) {
             std::string bytes = pwtest::readFile(db);
             // The offsets below hold only while the store's files use pages of this size.
             const size_t page = 4096;
             // SQLite numbers pages from 1, so page 3 covers bytes 8192 to 12287, that is (3 - 1)
             // * 4096 up to 3 * 4096.
             long root = std::stol(
                 pragmaResult(db, "SELECT rootpage FROM sqlite_master WHERE type = 'index'"));
             // The key's text is in the table's row as well as in the index. Searching from the
             // index page on, and checking that the match lies before the page's end, makes sure
             // the index copy is the one changed.
             size_t at = bytes.find("goldKey", (root - 1) * page);
             ASSERT_NE(at, std::string::npos);
             ASSERT_LT(at, root * page);
             // The index now says "XoldKey" while the row still says "goldKey", which is why the
             // value can still be recovered from the table.
             setByte(db, static_cast<long>(at), 'X');
             ASSERT_EQ(pragmaResult(db, "PRAGMA quick_check"), "ok");
             ASSERT_NE(pragmaResult(db, "PRAGMA integrity_check"), "ok");
         },
         true},
        // Cut to its first page: the table's pages are gone.
        {"truncated to one page",
         [](const std::string& db) { std::filesystem::resize_file(db, 4096); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string folder = dir_.file(c.label) + "/";
        std::filesystem::create_directories(folder);
        std::string db = folder + "UserDefault.sqlite";
        useFolder(folder);
        UserDefault* store = UserDefault::getInstance();
        store->setIntegerForKey("goldKey", 1274);
        store->setIntegerForKey("_maxLevel", 12);
        UserDefault::destroyInstance();  // checkpoints: every value is in the file itself
        // With no log left, nothing can bring back the original of a damaged page when the file is
        // next opened.
        ASSERT_FALSE(std::filesystem::exists(db + "-wal"));
        c.damage(db);
        std::string damaged = pwtest::readFile(db);
        logged_.clear();

        store = UserDefault::getInstance();
        EXPECT_TRUE(store->isBackedByFile());
        // Comparing inside EXPECT_TRUE keeps whole binary files out of a failure message.
        EXPECT_TRUE(pwtest::readFile(db + ".corrupt-" + std::to_string(kNow)) == damaged);
        EXPECT_EQ(store->getIntegerForKey("goldKey", -1), c.valuesReadable ? 1274 : -1);
        EXPECT_EQ(store->getIntegerForKey("_maxLevel", -1), c.valuesReadable ? 12 : -1);
        for (int i = 0; i < 5; ++i)
            store->setIntegerForKey("after", i);
        // One line for the move and none for the five writes after it: the new file takes them
        // without trouble.
        EXPECT_EQ(logged_.size(), 1u);
        EXPECT_TRUE(loggedSomething("moved"));

        store = reopen();
        EXPECT_EQ(store->getIntegerForKey("after", -1), 4);
        // After a reopen the rescued values must come from the new file, so they were written
        // there and not just held in memory.
        EXPECT_EQ(store->getIntegerForKey("goldKey", -1), c.valuesReadable ? 1274 : -1);
        EXPECT_EQ(pragmaResult(db, "PRAGMA integrity_check"), "ok");
    }
}

// A file that breaks while the game runs: the next write moves it aside and every value of
// the run, written before or after, is in the new file.
TEST_F(UserDefaultTest, FileBrokenDuringTheRunIsReplacedWithEveryValue) {
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("_maxLevel", 7);
    store->setBoolForKey("rateflag", true);
    // A second connection drops the table while the store is open, so the store finds out only
    // when it next writes.
    runSql(store->getFilePath(), "DROP TABLE entries;");
    logged_.clear();

    store->setIntegerForKey("star1", 3);
    store->setIntegerForKey("star2", 2);
    // The write of star1 sets off the replacement; star2 then goes to the new file and logs
    // nothing.
    EXPECT_EQ(logged_.size(), 1u);
    EXPECT_TRUE(loggedSomething("moved"));
    EXPECT_TRUE(std::filesystem::exists(store->getFilePath() + ".corrupt-" + std::to_string(kNow)));
    store = reopen();
    // The dropped table can no longer supply this value, so the store must have written it again
    // from what it held in memory.
    EXPECT_EQ(store->getIntegerForKey("_maxLevel"), 7);
    EXPECT_TRUE(store->getBoolForKey("rateflag"));
    EXPECT_EQ(store->getIntegerForKey("star1"), 3);
    EXPECT_EQ(store->getIntegerForKey("star2"), 2);
}

}  // namespace

TEST_F(UserDefaultTest, EntriesListsEveryReadableValueInKeyOrder) {
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("b", 7);
    store->setBoolForKey("a", true);
    store->setIntegerForKey("c", -3);
    // A row with a text value has no int to give, so 'd' must be left out of the list.
    runSql(store->getFilePath(), "INSERT INTO entries VALUES ('d', 'text')");
    using Entries = std::vector<std::pair<std::string, int>>;
    // The keys were set in the order b, a, c and come back sorted; the boolean is listed as 1.
    EXPECT_EQ(reopen()->entries(), (Entries{{"a", 1}, {"b", 7}, {"c", -3}}));
}
