// A headless run (a script's, a CI job's) stops on SIGTERM and SIGINT like a window
// does: the loop ends, the settings are closed cleanly, the exit code is 0.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "app/game_process.hpp"
#include "test_support.hpp"

namespace {

TEST(StopSignal, AHeadlessRunEndsCleanlyOnTermAndInt) {
    struct Case {
        int signal;
        const char* name;
    };
    for (const Case c : {Case{SIGTERM, "SIGTERM"}, Case{SIGINT, "SIGINT"}}) {
        testing_support::TempDir data;
        std::string log = data.File("cranky-nanu.log");
        // No frame limit: only the signal can end it.
        testing_support::GameProcess game({"--headless", "--autoplay", "--data", data.path()});
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(game.WaitForText(log, "Preloader::")) << c.name << ": the game never reached its loop";
        game.Signal(c.signal);
        EXPECT_EQ(game.Wait(), 0) << c.name;
        EXPECT_NE(testing_support::GameProcess::ReadFile(log).find(std::string("App:: stopping on ") + c.name),
                  std::string::npos)
            << c.name;
        // A database closed cleanly folds its write-ahead log back in and removes it.
        EXPECT_TRUE(std::filesystem::exists(data.File("settings.db"))) << c.name;
        EXPECT_FALSE(std::filesystem::exists(data.File("settings.db-wal"))) << c.name;
    }
}

}  // namespace
