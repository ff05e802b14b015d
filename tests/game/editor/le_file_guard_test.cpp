// The designer's work between saves: the title's unsaved marker, Ctrl+S, the
// question when the window closes, the recovery file (also after the editor was
// killed), and level files changed on disk by someone else.
#include "game/editor/le_file_guard.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>

#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
#include "game/editor/le_files.hpp"
#include "game/editor/le_recovery.hpp"
#include "le_editor_fixture.hpp"

namespace {

using engine::Files;

// Drives the level editor through the fixture and checks how unsaved work is shown, saved, kept
// and given back. Each test opens the editor, makes edits through its history, lets frames pass
// with Step or StepSeconds, and then looks at the window title, the level files on disk and the
// recovery file. The editor's yes/no questions go to a handler that records the title in questions
// and replies from the front of answers, so a test fills answers before the frame that may ask.
// Time is counted in frames of half a second, so no test waits for the real clock.
class LEFileGuardTest : public le_test::EditorTest {
protected:
    // Half-second frames: a minute of the editor's clock in 120 frames.
    float FrameTime() const override { return 0.5f; }

    void OpenEditor() {
        le_test::EditorTest::OpenEditor();
        // The reply is given inside the call, so the editor acts on it in the same frame. With no
        // answer queued the reply is No; a question the test did not expect still shows up in
        // questions.
        main().askYesNo = [this](const std::string& title, const std::string&, std::function<void(bool)> reply) {
            questions.push_back(title);
            bool yes = answers.empty() ? false : answers.front();
            if (!answers.empty()) answers.pop_front();
            reply(yes);
        };
        ASSERT_NE(LEFileGuard::Instance, nullptr);
    }
    // Opens the editor with answers ready for the questions its start asks.
    void OpenEditorAnswering(std::deque<bool> first) {
        // Does not go through OpenEditor: the handler and the answers have to be in place before
        // the Step below, because the question about restoring work comes while the editor starts.
        LoadGameScene(GameScenes::LevelEditorScene);
        ASSERT_NE(LEMain::Instance, nullptr);
        Hook();
        answers = std::move(first);
        main().askYesNo = [this](const std::string& title, const std::string&, std::function<void(bool)> reply) {
            questions.push_back(title);
            bool yes = answers.empty() ? false : answers.front();
            if (!answers.empty()) answers.pop_front();
            reply(yes);
        };
        Step(2);
    }
    // An edit through the history: a new tile with a ground piece.
    void Edit(const std::string& name) {
        // Leaves two steps in the history, the new tile and its ground piece. One Ctrl+Z therefore
        // takes away the ground and leaves the tile.
        LETileInstance* tile = NewTileInWorkspace(name);
        ASSERT_NE(tile, nullptr);
        main().history.AddItem(*tile->Data, GroundData{GroundType::GroundFull, {4.99f, -0.6f}, 0}, "Add Ground");
        Step();
    }
    std::string Title() const { return engine::App::Current()->windowTitle(); }
    // The length is checked first because size() is unsigned: on a title shorter than two
    // characters the subtraction would wrap around and substr would throw.
    bool Unsaved() const { return Title().size() > 2 && Title().substr(Title().size() - 2) == " *"; }
    std::string Recovery() const { return LERecovery::PathIn(dataDir->path()); }
    // Adding 0.5 rounds to the nearest frame instead of cutting off: 3 seconds are 3 / 0.5 + 0.5 =
    // 6.5, so 6 frames.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / FrameTime() + 0.5)); }

    std::deque<bool> answers;
    std::vector<std::string> questions;
};

TEST_F(LEFileGuardTest, TheTitleMarksUnsavedChangesAndCtrlSSavesThem) {
    OpenEditor();
    EXPECT_EQ(Title(), std::string(LEFileGuard::kTitle) + " - " + content);
    Edit("Marked");
    EXPECT_TRUE(Unsaved()) << Title();
    EXPECT_EQ(Tiles().find("\"Marked\""), std::string::npos);

    PressKey(engine::Key::S, true);
    EXPECT_NE(Tiles().find("\"Marked\""), std::string::npos) << "Ctrl+S saved";
    EXPECT_FALSE(Unsaved()) << Title();
    // Away from the saved step and back again.
    PressKey(engine::Key::Z, true);
    // The mark follows the position in the history, not a flag set by edits: the undo leaves the
    // saved step and the redo returns to it, without another save.
    EXPECT_TRUE(Unsaved()) << "undone after the save: " << Title();
    PressKey(engine::Key::Y, true);
    EXPECT_FALSE(Unsaved()) << "redone to the saved step: " << Title();
    // Ctrl alone with S is the shortcut; S alone is not.
    Edit("Second");
    PressKey(engine::Key::S);
    EXPECT_EQ(Tiles().find("\"Second\""), std::string::npos);
    EXPECT_TRUE(Unsaved());
}

TEST_F(LEFileGuardTest, ClosingTheWindowAsksOnlyWithUnsavedChanges) {
    // One way of closing: answers are used up in the order of the questions, asked holds the
    // expected titles in that order. In the third row No refuses the save and Yes then confirms
    // closing without it.
    struct Case {
        const char* what;
        bool edit;
        std::deque<bool> answers;
        std::vector<std::string> asked;
        bool closes, saved;
    } cases[] = {
        {"nothing unsaved", false, {}, {}, true, false},
        {"save, then close", true, {true}, {"Unsaved Changes"}, true, true},
        {"do not save, close anyway", true, {false, true}, {"Unsaved Changes", "Close Without Saving"}, true, false},
        {"do not save, stay", true, {false, false}, {"Unsaved Changes", "Close Without Saving"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenEditor();
        const std::string before = Tiles();
        if (c.edit) Edit("Closing");
        // questions belongs to the fixture object, which stays the same for all rows, so what an
        // earlier row asked has to be dropped here.
        questions.clear();
        answers = c.answers;
        engine::App::PostCloseEvent();
        Step();
        EXPECT_EQ(questions, c.asked);
        EXPECT_EQ(app->quitRequested(), c.closes);
        EXPECT_EQ(Tiles() != before, c.saved);
        if (!c.closes) {
            // Staying must not cost the work: the edit is still in the editor and still counts as
            // unsaved.
            EXPECT_TRUE(main().HasUnsavedChanges());
        }
        EXPECT_FALSE(Files::Exists(Recovery())) << "nothing unsaved is left behind, or it was discarded";
        // Each row gets a fresh application and data by running the fixture's own steps by hand.
        // SetUp has to follow even after the last row, because the test framework calls TearDown
        // once more at the end.
        TearDown();
        SetUp();
    }
}

TEST_F(LEFileGuardTest, AMinuteOfChangesIsKeptInTheRecoveryFileUntilSaved) {
    OpenEditor();
    Edit("Kept");
    // Stops four frames short of the delay; the 3 seconds that follow end one second past it.
    StepSeconds(LEFileGuard::kAutosaveSeconds - 2);
    EXPECT_FALSE(Files::Exists(Recovery())) << "not before a minute";
    StepSeconds(3);
    std::string why;
    auto work = LERecovery::Read(Recovery(), why);
    ASSERT_TRUE(work.has_value()) << why;
    EXPECT_NE(work->tilesText.find("\"Kept\""), std::string::npos);
    // Compares with the text made from the document in memory, so restoring and saving start from
    // the same content.
    EXPECT_EQ(work->tilesText, main().DocumentTexts().first) << "the very text a save writes";
    // Both paths are normalised first, since the same folder can be spelled in different ways.
    EXPECT_EQ(std::filesystem::weakly_canonical(work->contentFolder), std::filesystem::weakly_canonical(content));
    // A later change waits for its own minute.
    Edit("Later");
    StepSeconds(30);
    EXPECT_EQ(LERecovery::Read(Recovery(), why)->tilesText.find("\"Later\""), std::string::npos);
    // 30 seconds were not enough for the second edit; with these 31 it has waited 61.
    StepSeconds(31);
    EXPECT_NE(LERecovery::Read(Recovery(), why)->tilesText.find("\"Later\""), std::string::npos);
    // Saved, there is nothing to recover.
    ASSERT_TRUE(main().SaveData());
    Step();
    EXPECT_FALSE(Files::Exists(Recovery()));
    // Undone back to the saved step, neither.
    Edit("Undone");
    StepSeconds(61);
    ASSERT_TRUE(Files::Exists(Recovery()));
    // The unsaved check comes first, so the loop stops on the saved step and does not undo the
    // work below it. An Undo that returns false ends it too, which keeps a failure from looping
    // for ever.
    while (main().HasUnsavedChanges() && main().history.Undo()) {
    }
    Step();
    EXPECT_FALSE(Files::Exists(Recovery()));
}

TEST_F(LEFileGuardTest, AStopSignalKeepsTheUnsavedWorkAtOnce) {
    OpenEditor();
    Edit("Stopped");
    EXPECT_FALSE(Files::Exists(Recovery()));
    // What SIGTERM does: the loop is told to end after this frame.
    app->Quit();
    // A single half-second frame is far less than the autosave delay, so the file found below
    // comes from the request to quit and not from the timer.
    Step();
    std::string why;
    auto work = LERecovery::Read(Recovery(), why);
    ASSERT_TRUE(work.has_value()) << why;
    EXPECT_NE(work->tilesText.find("\"Stopped\""), std::string::npos);
}

TEST_F(LEFileGuardTest, UnsavedWorkOfAnEditorKilledWithSigkillIsRestored) {
    const std::string tilesBefore = Tiles(), segmentsBefore = Segments();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The child starts with a copy of the fixture as SetUp left it, so both processes name the
    // same data folder and the parent can find what the child wrote.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The editor in a process of its own: an edit, a minute of the clock, then
        // it waits to be killed.
        close(ready[0]);
        OpenEditor();
        Edit("Survivor");
        StepSeconds(LEFileGuard::kAutosaveSeconds + 1);
        const char* word = Files::Exists(Recovery()) ? "kept" : "none";
        // Both words are four characters long and are sent without their ending zero. _exit ends
        // the child without running destructors or exit handlers copied from the parent, which
        // could clean up files the parent still needs.
        if (write(ready[1], word, 4) != 4) _exit(2);
        for (;;) pause();
    }
    // The parent must give up its own writing end: if the child died early, read would otherwise
    // wait for ever instead of returning 0.
    close(ready[1]);
    // The fifth byte stays zero and ends the string after the four that are read.
    char word[5] = {};
    ASSERT_EQ(read(ready[0], word, 4), 4);
    close(ready[0]);
    EXPECT_STREQ(word, "kept");
    // SIGKILL cannot be caught, so no code of the editor runs at the end. What the parent finds
    // was written by the autosave before.
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    // Waits until the child is really gone, so that two editors do not work on the same folder,
    // and collects the status that proves how it ended.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(Tiles(), tilesBefore) << "the work was never saved";
    EXPECT_EQ(Segments(), segmentsBefore);

    // The next editor offers it back.
    OpenEditorAnswering({true});
    EXPECT_EQ(questions, std::vector<std::string>{"Restore Unsaved Work"});
    LETileData* survivor = main().GetTileByName("Survivor");
    ASSERT_NE(survivor, nullptr);
    EXPECT_EQ(survivor->ItemCount(), 1);
    EXPECT_TRUE(main().HasUnsavedChanges());
    Step();
    EXPECT_TRUE(Unsaved()) << Title();
    EXPECT_EQ(Tiles(), tilesBefore) << "restored into the editor, not into the files";
    EXPECT_TRUE(Files::Exists(Recovery())) << "kept until saved";
    ASSERT_TRUE(main().SaveData());
    EXPECT_NE(Tiles().find("\"Survivor\""), std::string::npos);
    EXPECT_FALSE(Files::Exists(Recovery()));
}

TEST_F(LEFileGuardTest, ARecoveryFileDeclinedOfAnotherFolderOrUnreadableIsNotRestored) {
    // Builds work with no tiles at all. If it were restored by mistake the tile list would be
    // empty, which the check for more than 10 tiles below would catch.
    auto work = [&](const std::string& folder) {
        return LERecovery::Work{folder, "2026-12-25 08:00:00 UTC", "{\"FileName\": \"TileDataFile\", \"Tiles\": []}",
                                "{\"FileName\": \"SegmentDataFile\", \"Segments\": []}"};
    };
    // write runs inside the loop, not while the table is built, so Recovery() and content give the
    // paths of the current SetUp. asked says whether a question is expected, kept whether the file
    // is still there afterwards: declining removes it, while a file that is not offered stays.
    struct Case {
        const char* what;
        std::function<void()> write;
        bool asked, kept;
    } cases[] = {
        {"declined", [&] { LERecovery::Write(Recovery(), work(content)); }, true, false},
        {"another folder", [&] { LERecovery::Write(Recovery(), work("/somewhere/else")); }, false, true},
        {"not JSON", [&] { Files::WriteTextAtomic(Recovery(), "{ half"); }, false, true},
        {"another file", [&] { Files::WriteTextAtomic(Recovery(), "{\"FileName\": \"Other\"}"); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.write();
        questions.clear();
        OpenEditorAnswering({false});
        EXPECT_EQ(!questions.empty(), c.asked);
        EXPECT_GT(main().masterTilesList.size(), 10u) << "the files' document stands";
        EXPECT_FALSE(main().HasUnsavedChanges());
        EXPECT_EQ(Files::Exists(Recovery()), c.kept);
        Files::Remove(Recovery());
        TearDown();
        SetUp();
    }
}

TEST_F(LEFileGuardTest, LevelFilesChangedOnDiskAreReloadedAskingFirstOverUnsavedChanges) {
    // A tile renamed by another program, in the tiles and in the segments naming it.
    auto renameOnDisk = [&](const std::string& from, const std::string& to) {
        auto replace = [&](std::string text) {
            // The quotes are part of the search, so a name that is the beginning of a longer one
            // is not touched. The position then moves past the opening quote of the new text, so
            // the search goes on even when the new name contains the old one.
            for (size_t at = 0; (at = text.find("\"" + from + "\"", at)) != std::string::npos; at += to.size()) {
                text.replace(at, from.size() + 2, "\"" + to + "\"");
            }
            return text;
        };
        ASSERT_TRUE(LEFiles::SavePair(content, replace(Tiles()), replace(Segments()), "").ok);
    };
    // Keeps a copy of the name, because the reload below replaces the document it was read from.
    const std::string first = [&] {
        OpenEditor();
        return main().masterTilesList.front()->name;
    }();

    // Nothing unsaved: reloaded without a question.
    renameOnDisk(first, "Renamed_Outside");
    StepSeconds(LEFileGuard::kWatchSeconds + 0.5);
    EXPECT_TRUE(questions.empty());
    EXPECT_NE(main().GetTileByName("Renamed_Outside"), nullptr);

    // Unsaved work, the answer No: kept, asked once for that change.
    Edit("Mine");
    renameOnDisk("Renamed_Outside", "Renamed_Again");
    answers = {false};
    StepSeconds(3);
    EXPECT_EQ(questions, std::vector<std::string>{"Files Changed On Disk"});
    EXPECT_NE(main().GetTileByName("Mine"), nullptr);
    EXPECT_EQ(main().GetTileByName("Renamed_Again"), nullptr);

    // A save still being written waits; once through, Yes reloads over the work.
    questions.clear();
    ASSERT_TRUE(Files::WriteTextDurable(content + "/" + LEFiles::kMarkerName, "complete\n"));
    renameOnDisk("Renamed_Again", "Renamed_Third");
    // A finished SavePair takes the marker away, so it is put back here. No frame runs in between,
    // and the editor does not see the renamed pair without its marker.
    ASSERT_TRUE(Files::WriteTextDurable(content + "/" + LEFiles::kMarkerName, "complete\n"));
    StepSeconds(3);
    EXPECT_TRUE(questions.empty()) << "not while the marker stands";
    Files::Remove(content + "/" + LEFiles::kMarkerName);
    answers = {true};
    StepSeconds(2);
    EXPECT_EQ(questions, std::vector<std::string>{"Files Changed On Disk"});
    EXPECT_NE(main().GetTileByName("Renamed_Third"), nullptr);
    EXPECT_EQ(main().GetTileByName("Mine"), nullptr);
    EXPECT_FALSE(main().HasUnsavedChanges());

    // The editor's own save is no change from outside.
    questions.clear();
    Edit("Own");
    ASSERT_TRUE(main().SaveData());
    // The same 3 seconds were enough above to notice a change from outside, so the silence here
    // means something.
    StepSeconds(3);
    EXPECT_TRUE(questions.empty());
    EXPECT_NE(main().GetTileByName("Own"), nullptr);
}

}  // namespace
