// The contract every settings store keeps, run on the memory and the SQLite store.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"
#include "engine/storage/memory_settings_store.hpp"
#include "engine/storage/settings.hpp"
#include "engine/storage/sqlite_settings_store.hpp"
#include "engine/storage/store_lock.hpp"
#include "test_support.hpp"

namespace {

// A store to run the contract on. make gets a folder the store may put its file in, and a null
// result means that the store could not be opened.
struct StoreKind {
    const char* label;
    std::function<std::unique_ptr<engine::SettingsStore>(const std::string& dir)> make;
};
// Lets googletest print the label for a parameter, as it cannot print a std::function in a useful
// way.
void PrintTo(const StoreKind& kind, std::ostream* os) { *os << kind.label; }

class SettingsStoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        store = GetParam().make(dir.path());
        // An ASSERT in SetUp keeps the test body from running, so the tests can use store without
        // a check.
        ASSERT_NE(store, nullptr);
    }
    // Declared before store and so destroyed after it: the SQLite store has its file in this
    // folder and must be closed first.
    testing_support::TempDir dir;
    std::unique_ptr<engine::SettingsStore> store;
};

TEST_P(SettingsStoreContract, MissingKeysReadAsTheGivenDefault) {
    EXPECT_EQ(store->GetInt("nothing", 7), 7);
    EXPECT_EQ(store->GetFloat("nothing", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("nothing", "dflt"), "dflt");
    EXPECT_EQ(store->GetString("nothing"), "");
    // Asked after the reads, so it also shows that reading a missing key with a default does not
    // create it.
    EXPECT_FALSE(store->HasKey("nothing"));
}

TEST_P(SettingsStoreContract, ValuesReadBackExactly) {
    const int ints[] = {0, 1, -1, INT_MAX, INT_MIN, 1234567};
    for (int v : ints) {
        store->SetInt("i", v);
        // 99 is not among the values, so a lost write cannot pass for a stored one.
        EXPECT_EQ(store->GetInt("i", 99), v);
    }
    const float floats[] = {0.0f, -0.5f, 3.14159f, 1e-7f, 123456.789f};
    for (float v : floats) {
        store->SetFloat("f", v);
        // Exact equality on floats: a store that wrote them as shortened decimal text would fail
        // here.
        EXPECT_EQ(store->GetFloat("f", 99), v);
    }
    const std::string strings[] = {"", " ", "a,b,c",
                                   "{\"completedGoals\":false,\"level\":1}", "Crème brûlée ✓", "it's \"quoted\""};
    for (const std::string& v : strings) {
        store->SetString("s", v);
        // The first value is an empty string, which must come back as a stored value and not as
        // the default.
        EXPECT_EQ(store->GetString("s", "dflt"), v);
        EXPECT_TRUE(store->HasKey("s"));
    }
}

TEST_P(SettingsStoreContract, AKeyReadAsAnotherKindGivesTheDefault) {
    // The text looks like a number and is still not converted. The last write decides the kind of
    // the key, and even the int 12 is not given out as a float.
    store->SetString("k", "12");
    EXPECT_EQ(store->GetInt("k", -3), -3);
    EXPECT_EQ(store->GetFloat("k", -3.0f), -3.0f);
    store->SetInt("k", 12);
    EXPECT_EQ(store->GetString("k", "d"), "d");
    EXPECT_EQ(store->GetFloat("k", -3.0f), -3.0f);
    store->SetFloat("k", 1.5f);
    EXPECT_EQ(store->GetInt("k", -3), -3);
}

TEST_P(SettingsStoreContract, DeleteKeyForgetsTheValue) {
    store->SetInt("gone", 5);
    store->SetInt("kept", 6);
    store->DeleteKey("gone");
    // Deleting a key that does not exist must not disturb the store; the Flush below still has to
    // succeed.
    store->DeleteKey("never-there");
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetInt("gone", -1), -1);
    EXPECT_EQ(store->GetInt("kept", -1), 6);
    EXPECT_TRUE(store->Flush());
}

// The labels become part of the test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Stores, SettingsStoreContract,
    ::testing::Values(StoreKind{"Memory", [](const std::string&) -> std::unique_ptr<engine::SettingsStore> {
                                    return std::make_unique<engine::MemorySettingsStore>();
                                }},
                      StoreKind{"Sqlite", [](const std::string& dir) -> std::unique_ptr<engine::SettingsStore> {
                                    // Open returns null on failure, which SetUp turns into a
                                    // failed test.
                                    return engine::SqliteSettingsStore::Open(dir + "/settings.db");
                                }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Settings, OpenDefaultUsesSettingsDbInTheUserDataFolder) {
    engine::Log::SetQuiet(true);
    testing_support::TempDir dir;
    // The folder is a setting of the whole process, so it is remembered and put back for the tests
    // that follow.
    const std::string previous = engine::Files::UserDataDir();
    // The test does not make the data folder itself, so opening has to cope with one it did not
    // create.
    engine::Files::SetUserDataDir(dir.path() + "/data");
    ASSERT_EQ(engine::Settings::OpenDefault().state, engine::Settings::Opened::Saved);
    engine::Settings::Current().SetInt("PlayerCoins", 42);
    // Closed before the file is opened a second time, so the value read below comes from disk and
    // not from the store that set it.
    engine::Settings::Close();
    engine::Files::SetUserDataDir(previous);

    auto reopened = engine::SqliteSettingsStore::Open(dir.path() + "/data/settings.db");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("PlayerCoins", 0), 42);
    // Leaves a memory store as the current one, so later code finds a store that writes no file.
    engine::Settings::Use(std::make_unique<engine::MemorySettingsStore>());
}

TEST(Settings, OpenDefaultFallsBackToMemoryWhenNoFileCanBeMade) {
    engine::Log::SetQuiet(true);
    testing_support::TempDir dir;
    // A plain file where the data folder should be: no database can be created in it.
    ASSERT_TRUE(engine::Files::WriteTextAtomic(dir.File("blocked"), "x"));
    const std::string previous = engine::Files::UserDataDir();
    engine::Files::SetUserDataDir(dir.File("blocked"));
    // Set up before the opening, as it has to be there when the message is logged.
    engine::LogCapture log;
    EXPECT_EQ(engine::Settings::OpenDefault().state, engine::Settings::Opened::NotSaved);
    engine::Files::SetUserDataDir(previous);
    EXPECT_TRUE(log.Contains("Settings:: settings will not be saved this session"));
    // The fallback must still work within the session: values are kept and read back, though
    // nothing is saved.
    engine::Settings::Current().SetInt("x", 1);
    EXPECT_EQ(engine::Settings::Current().GetInt("x", 0), 1);
    engine::Settings::Use(std::make_unique<engine::MemorySettingsStore>());
}

TEST(Settings, TheOpenedStoreIsOwnedAndToolsBesideTheGameLeaveItAlone) {
    engine::Log::SetQuiet(true);
    testing_support::TempDir dir;
    const std::string previous = engine::Files::UserDataDir();
    engine::Files::SetUserDataDir(dir.path());
    // The same lock file that OpenDefault claims, so that the test can ask from outside who owns
    // the folder.
    const std::string lockPath = dir.File(engine::Settings::kLockFileName);
    std::unique_ptr<engine::StoreLock> lock;
    std::string why;

    ASSERT_EQ(engine::Settings::OpenDefault().state, engine::Settings::Opened::Saved);
    // The claim is refused although it comes from the same process, so ownership is held by the
    // opened store and not by the process as a whole.
    EXPECT_EQ(engine::StoreLock::TryClaim(lockPath, lock, why), engine::StoreLock::Claim::InUse);
    // A second opening while the folder is owned is refused and opens nothing.
    EXPECT_EQ(engine::Settings::OpenDefault().state, engine::Settings::Opened::InUse);

    // The editor's store: nothing of the folder is written, the claim is given up.
    engine::Settings::UseWithoutSaving();
    // Goes to the store that does not save; the check on the file further down shows that it did
    // not get there.
    engine::Settings::Current().SetInt("PlayerCoins", 7);
    // Succeeds only because UseWithoutSaving has given up the claim that was refused above.
    EXPECT_EQ(engine::StoreLock::TryClaim(lockPath, lock, why), engine::StoreLock::Claim::Owned);
    // Gives the claim back, so that the test does not go on owning the folder.
    lock.reset();
    auto stored = engine::SqliteSettingsStore::Open(dir.File("settings.db"));
    ASSERT_NE(stored, nullptr);
    EXPECT_FALSE(stored->HasKey("PlayerCoins"));

    engine::Settings::Close();
    engine::Files::SetUserDataDir(previous);
    engine::Settings::Use(std::make_unique<engine::MemorySettingsStore>());
}

// Puts something other than a file where settings.db belongs. Opening must fall back to an unsaved
// store and name the cause in plain words.
TEST(Settings, ASettingsFileThatIsNoFileIsNamedForWhatItIs) {
    engine::Log::SetQuiet(true);
    struct Case {
        const char* label;
        std::function<void(const std::string&)> make;
        const char* said;
    };
    const Case cases[] = {
        {"directory", [](const std::string& p) { std::filesystem::create_directory(p); },
         "settings.db is a directory, not a file"},
        {"dangling link", [](const std::string& p) { std::filesystem::create_symlink(p + ".gone", p); },
         "settings.db is a link to nothing"},
    };
    const std::string previous = engine::Files::UserDataDir();
    for (const Case& c : cases) {
        // A new folder for each case, as both put their obstacle under the same name.
        testing_support::TempDir dir;
        engine::Files::SetUserDataDir(dir.path());
        c.make(dir.File("settings.db"));
        engine::LogCapture log;
        EXPECT_EQ(engine::Settings::OpenDefault().state, engine::Settings::Opened::NotSaved) << c.label;
        // Exactly once: the cause must be given, and not repeated at each step of the fallback.
        EXPECT_EQ(log.Count(c.said), 1) << c.label;
        // SQLite's own general message would not tell the user what is in the way, so it must not
        // be logged as well.
        EXPECT_EQ(log.Count("unable to open database file"), 0) << c.label;
        // Closed while this case's folder still exists and before the next case opens its own.
        engine::Settings::Close();
    }
    engine::Files::SetUserDataDir(previous);
    engine::Settings::Use(std::make_unique<engine::MemorySettingsStore>());
}

}  // namespace
