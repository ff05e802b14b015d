// The SQLite settings file: persistence, a killed process, damaged files, and a
// second copy of the game holding the database.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"
#include "engine/storage/sqlite_settings_store.hpp"
#include "test_support.hpp"

namespace {

namespace fs = std::filesystem;
using engine::SqliteSettingsStore;

// A missing or unreadable file gives an empty string rather than an error, because the iterator on
// a failed stream is at its end from the start. A test that needs the file to exist has to check
// the result for emptiness, as IsMovedAsideAndTheGameStartsWithDefaults does.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncation makes the file hold exactly these bytes. The damage cases therefore read the whole
// file, change part of the string and write all of it back.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Returns bare file names, so callers join them to the directory again through dir.File. The order
// is whatever the directory iterator yields, which is why the caller checks that there is a single
// match before using the first entry.
std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        // With a start position of 0, rfind can match nowhere but at the very beginning, so this
        // is a plain starts-with test.
        if (name.rfind(prefix, 0) == 0) out.push_back(name);
    }
    return out;
}

// GoogleTest builds a new fixture object for each test, so each one gets its own TempDir and no
// settings file carries over between tests.
class SqliteSettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetQuiet(true); }
    std::string DbPath() const { return dir.File("settings.db"); }
    testing_support::TempDir dir;
};

TEST_F(SqliteSettingsStoreTest, ValuesSurviveClosingAndReopening) {
    {
        // The inner block destroys this store before the second Open, so the values checked below
        // come from the file and not from the first store's memory.
        auto store = SqliteSettingsStore::Open(DbPath());
        ASSERT_NE(store, nullptr);
        store->SetInt("PlayerCoins", 1500);
        // 0.25 has an exact binary form, so the comparison after reopening can ask for equality
        // even if the number passes through a wider type on the way.
        store->SetFloat("Volume", 0.25f);
        store->SetString("CrankyNanuSaveData", "{\"level\":3}");
        store->SetInt("Gone", 1);
        store->DeleteKey("Gone");
    }
    auto store = SqliteSettingsStore::Open(DbPath());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("PlayerCoins", 0), 1500);
    EXPECT_EQ(store->GetFloat("Volume", 0), 0.25f);
    EXPECT_EQ(store->GetString("CrankyNanuSaveData"), "{\"level\":3}");
    EXPECT_FALSE(store->HasKey("Gone"));
}

TEST_F(SqliteSettingsStoreTest, AStoredValueOfTheWrongKindIsNamedOnceAndKeptAside) {
    struct Case {
        const char* key;
        const char* sqlValue;  // as another program might have stored it
        int readAs;            // 0 integer, 1 float, 2 text
        const char* logged;
        const char* keptAs;
    };
    // Each value is an SQL literal whose own form decides the stored type: quotes give text, x'..'
    // a blob. The numeric cases have a usable type but do not fit: 4294967296 is 2 to the power
    // 32, beyond a 32-bit int, and 1e300 is far above the largest float, about 3.4e38. The last
    // column is the value as it is kept aside, again in SQL literal form, so text keeps its
    // quotes.
    const Case cases[] = {
        {"PlayerCoins", "'forty'", 0, "'PlayerCoins' holds the text \"forty\", not an integer", "'forty'"},
        {"SaveCrankyNanuTokens", "x'00ff'", 0, "holds a blob of 2 bytes, not an integer", "X'00FF'"},
        {"SaveBlackCatTokens", "1e300", 0, "holds 1e+300 (past the range of a float), not an integer", "1.0e+300"},
        {"SaveDuzoRazTokens", "4294967296", 0, "holds 4294967296 (past the 32-bit range), not an integer",
         "4294967296"},
        {"Volume", "1e300", 1, "holds 1e+300 (past the range of a float), not a number", "1.0e+300"},
        {"CrankyNanuSaveData", "42", 2, "'CrankyNanuSaveData' holds the integer 42, not text", "42"},
    };
    {
        // Opening and closing a store once creates the settings table, which the raw INSERT
        // statements below rely on.
        auto store = SqliteSettingsStore::Open(DbPath());
        ASSERT_NE(store, nullptr);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
    for (const Case& c : cases) {
        // The value is pasted in unquoted so that SQLite reads it as a literal of its own type;
        // wrapping it in quotes here would turn each case into text. No columns are named, so the
        // table must have exactly two, key first.
        std::string sql = std::string("INSERT INTO settings VALUES ('") + c.key + "', " + c.sqlValue + ")";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    sqlite3_close(db);

    auto store = SqliteSettingsStore::Open(DbPath());
    ASSERT_NE(store, nullptr);
    engine::LogCapture log;
    for (const Case& c : cases) {
        // Both reads must fall back to the default, but the log line may appear just once per key.
        // The defaults 7, 0.5 and "d" differ from all the stored values, so a fallback cannot be
        // mistaken for a successful read.
        for (int twice = 0; twice < 2; ++twice) {
            switch (c.readAs) {
                case 0: EXPECT_EQ(store->GetInt(c.key, 7), 7) << c.key; break;
                case 1: EXPECT_EQ(store->GetFloat(c.key, 0.5f), 0.5f) << c.key; break;
                default: EXPECT_EQ(store->GetString(c.key, "d"), "d") << c.key; break;
            }
        }
        EXPECT_EQ(log.Count(c.logged), 1) << c.key;
    }
    // The rejected values go to a text file beside the database. The key and the value are each
    // preceded by a tab and the value ends its line, so the search cannot match just the start of
    // a longer value.
    std::string aside = ReadBytes(DbPath() + ".damaged-values");
    for (const Case& c : cases) {
        EXPECT_NE(aside.find(std::string("\t") + c.key + "\t" + c.keptAs + "\n"), std::string::npos)
            << c.key << " in " << aside;
    }
}

TEST_F(SqliteSettingsStoreTest, TheFileIsInWalMode) {
    auto store = SqliteSettingsStore::Open(DbPath());
    ASSERT_NE(store, nullptr);
    store->SetInt("PlayerCoins", 1);
    // WAL mode is recorded in the database file itself, so an independent connection that never
    // asked for it still reports it.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
}

// A child writes, tells the parent, and is killed without any chance to close or
// flush; every committed write must be in the file.
TEST_F(SqliteSettingsStoreTest, AProcessKilledRightAfterAWriteLosesNothing) {
    // The pipe tells the parent when the child has finished writing: read() below blocks until the
    // child sends its one byte, so the kill cannot come before the last commit.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        auto store = SqliteSettingsStore::Open(DbPath());
        // The child leaves through _exit so that it never returns into the test runner it
        // inherited from fork, and no destructors run on the way out. The codes 2 and 3 tell a
        // failed open from a failed pipe write.
        if (!store) _exit(2);
        // The way coin pickups write: one commit per change.
        for (int coins = 1; coins <= 250; ++coins) store->SetInt("PlayerCoins", coins);
        store->SetString("CrankyNanuSaveData", "{\"completedGoals\":false,\"level\":2}");
        store->SetFloat("Volume", 0.75f);
        char done = 'w';
        if (write(ready[1], &done, 1) != 1) _exit(3);
        while (true) pause();
    }
    // The parent has to give up its own write end. Otherwise a child that exits early would leave
    // the pipe open and read() would wait forever; with it closed, read() returns 0 and the
    // assertion fails.
    close(ready[1]);
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    close(ready[0]);
    // SIGKILL cannot be caught, so the child's store is never destroyed and gets no chance to
    // close the database.
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    // Waiting for the child makes sure that the process is gone, and its file locks with it,
    // before the parent opens the same database.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    // Nothing was checkpointed: the writes live in the WAL the child left behind.
    EXPECT_TRUE(fs::exists(DbPath() + "-wal"));

    auto store = SqliteSettingsStore::Open(DbPath());
    ASSERT_NE(store, nullptr);
    // 250 is the last of the 250 separate commits, so a lower number would mean that the tail of
    // the log was lost.
    EXPECT_EQ(store->GetInt("PlayerCoins", 0), 250);
    EXPECT_EQ(store->GetString("CrankyNanuSaveData"), "{\"completedGoals\":false,\"level\":2}");
    EXPECT_EQ(store->GetFloat("Volume", 0), 0.75f);
}

struct DamageCase {
    const char* label;
    // Has to create the file as well as damage it, since nothing exists at the path when it is
    // called.
    std::function<void(const std::string& path)> damage;
    const char* reason;  // a fragment of the log line
};
// The label stands for the case in the test's name and in failure messages.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.label; }

// A real settings file with enough rows for several pages, closed (checkpointed).
void MakeFilledDatabase(const std::string& path) {
    // 400 values of 40 characters are 16000 bytes before keys and overhead, which is more than the
    // three 4096-byte pages the BrokenPage case insists on. The store goes out of scope on return,
    // so callers can edit the file with no connection open.
    auto store = SqliteSettingsStore::Open(path);
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'a' + i % 26));
}

class DamagedSettingsFile : public SqliteSettingsStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedSettingsFile, IsMovedAsideAndTheGameStartsWithDefaults) {
    GetParam().damage(DbPath());
    // The snapshot must be taken before Open, which moves the file away. The log capture also
    // starts after the damage step, so lines logged while the file was being prepared are not
    // counted.
    const std::string before = ReadBytes(DbPath());
    ASSERT_FALSE(before.empty());

    engine::LogCapture log;
    auto store = SqliteSettingsStore::Open(DbPath());
    ASSERT_NE(store, nullptr);

    EXPECT_EQ(log.Count("SqliteSettingsStore::"), 1) << "one clear line";
    EXPECT_TRUE(log.Contains("settings.db is damaged")) << log.Lines().front();
    EXPECT_TRUE(log.Contains(GetParam().reason)) << log.Lines().front();
    EXPECT_TRUE(log.Contains("moved it aside as settings.db.damaged-"));
    EXPECT_TRUE(log.Contains("started with default settings"));

    // The player's file is kept byte for byte under its new name.
    auto aside = FilesStartingWith(dir.path(), "settings.db.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadBytes(dir.File(aside[0])) == before) << "the moved file differs from the damaged one";

    EXPECT_EQ(store->GetInt("PlayerCoins", 0), 0);
    EXPECT_FALSE(store->HasKey("key1"));
    store->SetInt("PlayerCoins", 9);
    store.reset();
    auto reopened = SqliteSettingsStore::Open(DbPath());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("PlayerCoins", 0), 9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSettingsFile,
    ::testing::Values(
        DamageCase{"TextFile",
                   [](const std::string& path) {
                       // copy_file refuses to overwrite by default, so this depends on the path
                       // still being unused.
                       fs::copy_file(std::string(CRANKY_FIXTURES_DIR) + "/settings_not_a_database.db", path);
                   },
                   "not a database"},
        DamageCase{"OverwrittenHeader",
                   [](const std::string& path) {
                       MakeFilledDatabase(path);
                       std::string bytes = ReadBytes(path);
                       // The first 100 bytes of an SQLite file are its header, including the
                       // signature that marks it as a database. The pages after it stay intact,
                       // yet SQLite no longer recognises the file.
                       for (size_t i = 0; i < 100; ++i) bytes[i] = static_cast<char>(0xA5);
                       WriteBytes(path, bytes);
                   },
                   "not a database"},
        DamageCase{"BrokenPage",
                   [](const std::string& path) {
                       MakeFilledDatabase(path);
                       std::string bytes = ReadBytes(path);
                       ASSERT_GT(bytes.size(), 3u * 4096u);
                       // Page 2 onwards: the table's b-tree pages.
                       for (size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>((i * 131) & 0xff);
                       WriteBytes(path, bytes);
                   },
                   "malformed"},
        DamageCase{"ForeignDatabase",
                   [](const std::string& path) {
                       sqlite3* raw = nullptr;
                       sqlite3_open(path.c_str(), &raw);
                       // This is a sound SQLite file with a table of the right name but other
                       // columns. It has to be caught by a check of the layout, since SQLite
                       // itself finds nothing wrong with it.
                       sqlite3_exec(raw, "CREATE TABLE settings (name TEXT, data BLOB); INSERT INTO settings VALUES "
                                         "('x', 'y')",
                                    nullptr, nullptr, nullptr);
                       sqlite3_close(raw);
                   },
                   "unexpected layout"}),
    [](const auto& info) { return std::string(info.param.label); });

// A second copy of the game holds the write lock (another connection in the
// middle of a write transaction).
class BusySettingsFile : public SqliteSettingsStoreTest {
protected:
    void SetUp() override {
        SqliteSettingsStoreTest::SetUp();
        // The short timeout keeps the tests quick, as each write against a held lock waits this
        // long before it gives up. PlayerCoins is set to 1 while the database is still free, so
        // the file has a committed value before any test takes the lock.
        store = SqliteSettingsStore::Open(DbPath(), {.busyTimeoutMs = 20});
        ASSERT_NE(store, nullptr);
        store->SetInt("PlayerCoins", 1);
        ASSERT_EQ(sqlite3_open(DbPath().c_str(), &other), SQLITE_OK);
    }
    void TearDown() override {
        // The store goes first, while the other connection is still open. If a test stopped early
        // with the transaction running, sqlite3_close rolls it back.
        store.reset();
        sqlite3_close(other);
    }
    // BEGIN IMMEDIATE takes the write lock at once. A plain BEGIN would wait for the first write
    // statement, and the store could still save in the meantime.
    void OtherCopyTakesTheLock() { ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK); }
    void OtherCopyLetsGo() { ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK); }
    // Reads through a second store, so values that the first one merely keeps in memory do not
    // show up. -1 means that the key is not in the file and -2 that the file could not be opened.
    int OnDisk(const std::string& key) {
        auto reader = SqliteSettingsStore::Open(DbPath());
        return reader ? reader->GetInt(key, -1) : -2;
    }

    std::unique_ptr<SqliteSettingsStore> store;
    sqlite3* other = nullptr;
};

TEST_F(BusySettingsFile, AWriteThatWaitsInVainIsLoggedKeptAndSavedLater) {
    OtherCopyTakesTheLock();
    engine::LogCapture log;
    store->SetInt("PlayerCoins", 2);
    EXPECT_TRUE(log.Contains("could not be saved") || log.Contains("could not save 'PlayerCoins'"));
    EXPECT_TRUE(log.Contains("another copy of the game"));
    EXPECT_EQ(store->pendingWrites(), 1u);
    // The game reads what it wrote, though the file does not have it yet.
    EXPECT_EQ(store->GetInt("PlayerCoins", 0), 2);

    store->SetInt("SaveCrankyNanuTokens", 20);
    store->SetInt("PlayerCoins", 3);
    // Pending writes are counted by key, not by call: PlayerCoins was written twice and
    // SaveCrankyNanuTokens once, which makes two. The later value replaces the earlier one.
    EXPECT_EQ(store->pendingWrites(), 2u);
    EXPECT_EQ(store->GetInt("PlayerCoins", 0), 3);

    OtherCopyLetsGo();
    // An ordinary write is enough to save the kept ones too, without a call to Flush. The 3 in the
    // expected log line is the two kept settings plus this new one.
    store->SetInt("SaveBlackCatTokens", 5);
    EXPECT_EQ(store->pendingWrites(), 0u);
    EXPECT_TRUE(log.Contains("the database is free again; saved 3 kept settings"));
    EXPECT_EQ(OnDisk("PlayerCoins"), 3);
    EXPECT_EQ(OnDisk("SaveCrankyNanuTokens"), 20);
    EXPECT_EQ(OnDisk("SaveBlackCatTokens"), 5);
}

TEST_F(BusySettingsFile, AFlushRetriesTheKeptWrites) {
    OtherCopyTakesTheLock();
    store->SetInt("PlayerCoins", 7);
    {
        engine::LogCapture log;
        // Flush reports false as long as a kept write cannot be saved, and the write stays queued
        // for the next attempt below.
        EXPECT_FALSE(store->Flush());
        EXPECT_TRUE(log.Contains("flush failed: 1 settings still wait to be saved"));
    }
    OtherCopyLetsGo();
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->pendingWrites(), 0u);
    EXPECT_EQ(OnDisk("PlayerCoins"), 7);
}

TEST_F(BusySettingsFile, WritesStillKeptWhenTheStoreClosesAreNamedInTheLog) {
    OtherCopyTakesTheLock();
    store->SetInt("PlayerCoins", 8);
    store->SetString("CrankyNanuSaveData", "{}");
    engine::LogCapture log;
    // The store is destroyed while the lock is still held, so its last attempt to save has to
    // fail. The expected line lists CrankyNanuSaveData before PlayerCoins although it was written
    // second.
    store.reset();
    EXPECT_TRUE(log.Contains("2 settings could not be saved before closing (CrankyNanuSaveData, PlayerCoins)"));
    OtherCopyLetsGo();
}

}  // namespace
