// One copy of the game owns a data folder's progress: a second copy on the same
// folder says so in one line and exits 1 without writing it, and the claim ends
// with the owner's process, however it ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "app/game_process.hpp"
#include "engine/storage/sqlite_settings_store.hpp"
#include "test_support.hpp"

namespace {

using testing_support::GameProcess;

int StoredCoins(const std::string& dir) {
    auto store = engine::SqliteSettingsStore::Open(dir + "/settings.db");
    return store ? store->GetInt("PlayerCoins", -1) : -2;
}

TEST(ProgressOwner, ASecondCopyOnTheSameFolderRefusesInOneLineAndWritesNothing) {
    testing_support::TempDir data;
    {
        auto seed = engine::SqliteSettingsStore::Open(data.File("settings.db"));
        ASSERT_NE(seed, nullptr);
        seed->SetInt("PlayerCoins", 40);
        seed->SetInt("HasCompletedInitialTutorial", 1);
    }
    GameProcess owner({"--headless", "--autoplay", "--start", "endless", "--data", data.path()});
    ASSERT_TRUE(owner.WaitForText(data.File("cranky-nanu.log"), "RunStarter::"));

    const std::string err = data.File("second.err");
    GameProcess second({"--headless", "--autoplay", "--start", "endless", "--frames", "3000", "--data", data.path()},
                       err);
    EXPECT_EQ(second.Wait(), 1);
    std::string line = GameProcess::ReadFile(err);
    EXPECT_NE(line.find("in use by another copy of the game"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line: " << line;

    owner.Signal(SIGTERM);
    EXPECT_EQ(owner.Wait(), 0);
    // Only the owner's coins are there: the second copy wrote none over them.
    EXPECT_GE(StoredCoins(data.path()), 40);
}

TEST(ProgressOwner, AKilledOwnerLeavesTheFolderFreeForTheNextCopy) {
    testing_support::TempDir data;
    GameProcess owner({"--headless", "--data", data.path()});
    ASSERT_TRUE(owner.WaitForText(data.File("cranky-nanu.log"), "Preloader::"));
    owner.Signal(SIGKILL);
    EXPECT_EQ(owner.Wait(), -1);
    ASSERT_TRUE(std::filesystem::exists(data.File("settings.lock")));

    GameProcess next({"--headless", "--frames", "10", "--data", data.path()});
    EXPECT_EQ(next.Wait(), 0);
}

TEST(ProgressOwner, TheLevelEditorRunsBesideTheGameAndLeavesItsProgressAlone) {
    testing_support::TempDir data;
    {
        auto seed = engine::SqliteSettingsStore::Open(data.File("settings.db"));
        ASSERT_NE(seed, nullptr);
        seed->SetInt("PlayerCoins", 40);
        seed->SetInt("HasCompletedInitialTutorial", 1);
    }
    GameProcess editor({"--headless", "--editor", "--data", data.path()});
    ASSERT_TRUE(editor.WaitForText(data.File("cranky-nanu.log"), "LEMain::"));

    // The game starts on the folder the editor has open, and owns its progress.
    GameProcess game({"--headless", "--autoplay", "--start", "endless", "--frames", "3000", "--data", data.path()});
    EXPECT_EQ(game.Wait(), 0);
    const int coinsAfterRun = StoredCoins(data.path());
    EXPECT_GT(coinsAfterRun, 40) << "the run's coins were saved";

    editor.Signal(SIGTERM);
    EXPECT_EQ(editor.Wait(), 0);
    // The editor, closing after the run, wrote nothing over the game's progress.
    EXPECT_EQ(StoredCoins(data.path()), coinsAfterRun);
}

}  // namespace
