// Noticing changed files by their size and time.
#include "engine/platform/file_watch.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/platform/files.hpp"
#include "test_support.hpp"

namespace {

namespace fs = std::filesystem;

// Both paths are watched from the start, though b.json does not exist yet: a missing file is a
// state like another, so its appearing counts as a change.
TEST(FileWatch, NoticesWritesRenamesAndRemovalsUntilSeen) {
    testing_support::TempDir dir;
    const std::string a = dir.File("a.json"), b = dir.File("b.json");
    ASSERT_TRUE(engine::Files::WriteTextAtomic(a, "one"));
    engine::FileWatch watch({a, b});
    EXPECT_FALSE(watch.Changed()) << "as seen at the start";

    // The steps share the two files and run in this order. Each starts from what the one before
    // left and marked as seen, so the last can remove the b.json that the first made.
    struct Step {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"a file that appears", [&] { ASSERT_TRUE(engine::Files::WriteTextAtomic(b, "two")); }},
        {"new bytes of another size", [&] { ASSERT_TRUE(engine::Files::WriteTextAtomic(a, "three")); }},
        {"the same size, a later time",
         [&] {
             // Five bytes as before, so the size tells nothing. The time is pushed two seconds on
             // because two quick writes may get the same stamp.
             ASSERT_TRUE(engine::Files::WriteTextAtomic(a, "THREE"));
             fs::last_write_time(a, fs::last_write_time(a) + std::chrono::seconds(2));
         }},
        {"a file renamed over it", [&] {
             // Five bytes again, and its time is likely earlier than the one pushed ahead above: a
             // time that differs either way must count.
             ASSERT_TRUE(engine::Files::WriteTextDurable(a + ".saving", "four!"));
             ASSERT_TRUE(engine::Files::Rename(a + ".saving", a));
         }},
        {"a file that goes", [&] { ASSERT_TRUE(engine::Files::Remove(b)); }},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_TRUE(watch.Changed()) << step.what;
        watch.MarkSeen();
        EXPECT_FALSE(watch.Changed()) << step.what << ", once seen";
    }
}

TEST(FileWatch, AFolderOrNothingIsNoFile) {
    testing_support::TempDir dir;
    EXPECT_FALSE(engine::FileWatch::StampOf(dir.path()).exists);
    EXPECT_FALSE(engine::FileWatch::StampOf(dir.File("none")).exists);
    engine::FileWatch empty;
    EXPECT_FALSE(empty.Changed());
}

}  // namespace
