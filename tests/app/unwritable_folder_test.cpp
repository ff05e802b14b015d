// Data folders the game cannot keep: a FIFO where it reads or appends must not
// hold up the start, and a folder it may not write in still gives the player the
// saved progress, with one plain line saying that nothing will be saved.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "app/game_process.hpp"
#include "engine/storage/sqlite_settings_store.hpp"
#include "test_support.hpp"

namespace {

using testing_support::GameProcess;

using testing_support::CountOf;

void SeedProgress(const std::string& dir, int coins) {
    auto store = engine::SqliteSettingsStore::Open(dir + "/settings.db");
    ASSERT_NE(store, nullptr);
    store->SetInt("PlayerCoins", coins);
    store->SetInt("HasCompletedInitialTutorial", 1);
}

TEST(UnwritableFolder, FifosInPlaceOfTheFilesTheGameReadsOrAppendsDoNotBlockItsStart) {
    testing_support::TempDir data;
    for (const char* name : {"cranky-nanu.log", "remote_config.json", "analytics.jsonl"}) {
        ASSERT_EQ(mkfifo(data.File(name).c_str(), 0644), 0) << name;
    }
    const std::string err = data.File("game.err");
    GameProcess game({"--headless", "--frames", "300", "--data", data.path()}, err);
    EXPECT_EQ(game.Wait(), 0) << "a FIFO blocked the start";
    std::string lines = GameProcess::ReadFile(err);
    EXPECT_EQ(CountOf(lines, "cranky-nanu.log: it is not a regular file"), 1) << lines;
    EXPECT_EQ(CountOf(lines, "remote_config.json cannot be read (it is not a regular file)"), 1) << lines;
    EXPECT_EQ(CountOf(lines, "analytics.jsonl: it is not a regular file"), 1) << lines;
}

TEST(UnwritableFolder, AReadOnlyFolderLoadsTheSavedProgressAndSaysOnceThatNothingIsSaved) {
    testing_support::TempDir data;
    SeedProgress(data.path(), 40);
    ASSERT_EQ(chmod(data.path().c_str(), 0555), 0);
    // Beside the folder, which the game may not write in; named after it, so that
    // runs of the suite side by side never share these files.
    const std::string err = data.path() + ".err";
    const std::string out = data.path() + ".out";
    // Root writes anywhere: the game then runs as nobody, for whom the folder is read-only.
    GameProcess game({"--headless", "--scene", "MainScene", "--frames", "60", "--summary", "--data", data.path()}, err,
                     out, [] {
                         if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
                     });
    EXPECT_EQ(game.Wait(), 0);
    chmod(data.path().c_str(), 0755);
    std::string summary = GameProcess::ReadFile(out);
    std::string lines = GameProcess::ReadFile(err);
    std::filesystem::remove(err);
    std::filesystem::remove(out);
    EXPECT_NE(summary.find("\"wallet\":40"), std::string::npos) << summary;
    EXPECT_EQ(CountOf(lines, "settings will not be saved this session"), 1) << lines;
    EXPECT_NE(lines.find("cannot be written"), std::string::npos) << lines;
    for (const char* misleading : {"not an error", "no transaction is active", "unable to open database file"}) {
        EXPECT_EQ(lines.find(misleading), std::string::npos) << misleading << " in " << lines;
    }
}

TEST(UnwritableFolder, AFullDiskIsSaidOnceAndPlainly) {
    testing_support::TempDir data;
    SeedProgress(data.path(), 40);
    const std::string err = data.File("game.err");
    // A file-size limit makes every write past it fail, as a full disk does.
    GameProcess game({"--headless", "--autoplay", "--start", "endless", "--frames", "6000", "--data", data.path()},
                     err, {}, [] {
                         std::signal(SIGXFSZ, SIG_IGN);
                         struct rlimit limit {};
                         limit.rlim_cur = limit.rlim_max = 96 * 1024;
                         setrlimit(RLIMIT_FSIZE, &limit);
                     });
    EXPECT_EQ(game.Wait(), 0);
    std::string lines = GameProcess::ReadFile(err);
    EXPECT_EQ(CountOf(lines, "settings will not be saved this session"), 1) << lines;
    EXPECT_NE(lines.find("settings.db cannot be written"), std::string::npos) << lines;
    for (const char* misleading : {"not an error", "no transaction is active"}) {
        EXPECT_EQ(lines.find(misleading), std::string::npos) << misleading << " in " << lines;
    }
}

}  // namespace
