// Files written beside the frames: in the order asked, whole, and waited for by Finish.
#include "engine/platform/background_writes.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "engine/platform/files.hpp"
#include "test_support.hpp"

namespace engine {
namespace {

TEST(BackgroundWrites, WritesOfOneFileLandInTheOrderAskedAndFinishWaitsForThemAll) {
    testing_support::TempDir dir;
    const std::string file = dir.File("kept/run.txt");  // the folder is made first
    std::vector<std::string> texts;
    // Large enough that the writes are still going when the last is asked for.
    for (int i = 0; i < 8; ++i) texts.push_back(std::string(256 * 1024, static_cast<char>('a' + i)));
    std::atomic<int> done = 0;
    for (const std::string& text : texts) {
        BackgroundWrites::WriteAtomic(file, text, [&done](bool ok) {
            EXPECT_TRUE(ok);
            ++done;
        });
    }
    BackgroundWrites::Finish();
    EXPECT_EQ(done, 8);
    EXPECT_EQ(Files::ReadText(file), texts.back());
    EXPECT_FALSE(Files::Exists(file + ".tmp"));
}

TEST(BackgroundWrites, AFileThatCannotBeWrittenIsReportedAndTheOthersStillLand) {
    testing_support::TempDir dir;
    ASSERT_TRUE(Files::WriteTextAtomic(dir.File("plain"), "a file, not a folder"));
    struct Case {
        std::string path;
        bool ok;
    };
    const Case cases[] = {{dir.File("plain/under_a_file.txt"), false}, {dir.File("fine.txt"), true}};
    std::vector<int> reported(2, -1);
    for (size_t i = 0; i < 2; ++i) {
        BackgroundWrites::WriteAtomic(cases[i].path, "text", [&reported, i](bool ok) { reported[i] = ok; });
    }
    BackgroundWrites::Finish();
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].path);
        EXPECT_EQ(reported[i], cases[i].ok ? 1 : 0);
        EXPECT_EQ(Files::ReadText(cases[i].path).has_value(), cases[i].ok);
    }
}

}  // namespace
}  // namespace engine
