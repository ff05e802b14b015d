/*
 * Feeds argument lists to the parser and checks either the options that come back or the error
 * text that names the bad argument. A parse returns an optional result and fills an error string
 * passed by reference. Whether a stage exists in the chosen environment is a second check on the
 * parsed result, since it needs a stage count that the caller supplies.
 */
#include "game/core/command_line.hpp"

#include <gtest/gtest.h>

namespace {

TEST(CommandLineParse, ReadsEveryOption) {
    std::string error;
    // Two arguments carry a pair of values each: "stages:3" gives the mode and the stage, and
    // "1560x720" gives the width and the height.
    auto cl = CommandLine::Parse({"--headless", "--frames", "300", "--dt", "0.0166", "--scene", "MainScene", "--data",
                                  "/tmp/x", "--content", "c", "--seed", "42", "--summary", "--screenshot", "s.png",
                                  "--start", "stages:3", "--env", "City", "--autoplay", "--size", "1560x720", "--level", "4"},
                                 error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->frames, 300);
    EXPECT_FLOAT_EQ(cl->dt, 0.0166f);
    EXPECT_EQ(cl->scene, "MainScene");
    EXPECT_EQ(cl->dataDir, "/tmp/x");
    EXPECT_EQ(cl->contentDir, "c");
    EXPECT_EQ(cl->seed, 42u);
    EXPECT_TRUE(cl->summary);
    EXPECT_EQ(cl->screenshot, "s.png");
    EXPECT_EQ(cl->startMode, GameMode::Stages);
    EXPECT_EQ(cl->startStage, 3);
    EXPECT_EQ(cl->startEnvironment, EnvironmentType::City);
    EXPECT_TRUE(cl->autoplay);
    EXPECT_EQ(cl->width, 1560);
    EXPECT_EQ(cl->height, 720);
    EXPECT_EQ(cl->startLevel, 4);
    auto top = CommandLine::Parse({"--level", "top"}, error);
    ASSERT_TRUE(top) << error;
    // The word "top" is stored as the constant TopLevel in the same field that holds a numeric
    // level.
    EXPECT_EQ(top->startLevel, CommandLine::TopLevel);
}

TEST(CommandLineParse, RejectsBadOptionsNamingThem) {
    struct Case {
        std::vector<std::string> args;
        // Text the error must contain: the option itself when it is unknown or lacks a value,
        // otherwise the refused value.
        const char* named;
    };
    // Some rows are well-formed numbers outside the accepted range: a step of 0.00001 is positive
    // yet refused, and so is a size of 10x10. In the last row "--headless" does not count as the
    // scene's name, so "--scene" is reported as lacking its value.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--frames"}, "--frames"},
        {{"--frames", "ten"}, "ten"},
        {{"--frames", "-5"}, "-5"},
        {{"--dt", "0"}, "0"},
        {{"--dt", "nan"}, "nan"},
        {{"--dt", "0.01x"}, "0.01x"},
        {{"--dt", "1e-50"}, "1e-50"},
        {{"--dt", "0.00001"}, "0.00001"},
        {{"--frames", "0"}, "0"},
        {{"--seed", "-1"}, "-1"},
        {{"--start", "forever"}, "forever"},
        {{"--start", "stages:0"}, "stages:0"},
        {{"--env", "Mars"}, "Mars"},
        {{"--level", "0"}, "0"},
        {{"--level", "max"}, "max"},
        {{"--size", "1560"}, "1560"},
        {{"--size", "10x10"}, "10x10"},
        {{"--size", "1560x720x3"}, "1560x720x3"},
        {{"--scene", "--headless"}, "--scene"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(c.args, error).has_value()) << c.named;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
}

TEST(CommandLineParse, CheckContentTakesAnOptionalFolder) {
    std::string error;
    auto bare = CommandLine::Parse({"--check-content"}, error);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->checkContent);
    // Without a folder the flag alone records the request, and the folder stays empty.
    EXPECT_TRUE(bare->checkContentDir.empty());
    // The argument after the option is taken as the folder, and parsing then carries on with
    // "--headless".
    auto withDir = CommandLine::Parse({"--check-content", "/x", "--headless"}, error);
    ASSERT_TRUE(withDir);
    EXPECT_EQ(withDir->checkContentDir, "/x");
    EXPECT_TRUE(withDir->headless);
}

}  // namespace

TEST(CommandLineParse, AStartStageMustBeOneOfTheEnvironmentsStages) {
    struct Case {
        std::vector<std::string> args;
        int stages;  // the environment's Stages segments
        bool accepted;
    };
    // The count is an inclusive limit: of 10 stages, 10 is accepted and 11 refused. With no stages
    // at all, even a plain "stages" is refused, while "endless" passes because it needs none.
    const Case cases[] = {
        {{"--start", "stages:10"}, 10, true},
        {{"--start", "stages:11"}, 10, false},
        {{"--start", "stages:99"}, 10, false},
        {{"--start", "stages:5", "--env", "City"}, 5, true},
        {{"--start", "stages:6", "--env", "City"}, 5, false},
        {{"--start", "stages", "--env", "Snow"}, 0, false},
        {{"--start", "endless", "--env", "Snow"}, 0, true},
    };
    for (const auto& c : cases) {
        std::string error;
        auto cl = CommandLine::Parse(c.args, error);
        // Refused rows must parse too, as the parser does not know the stage count.
        ASSERT_TRUE(cl.has_value()) << error;
        // Returns a message on refusal and nothing on success, hence the negation in the next
        // check.
        auto bad = cl->CheckStartStage(c.stages);
        EXPECT_EQ(!bad.has_value(), c.accepted) << c.args[1];
        if (bad) {
            EXPECT_EQ(bad->find('\n'), std::string::npos) << *bad;
            // Rows without "--env" must name the environment the parser chose by default.
            EXPECT_NE(bad->find(EnumName(cl->startEnvironment)), std::string::npos) << *bad;
        }
    }
}
