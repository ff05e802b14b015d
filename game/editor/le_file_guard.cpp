/*
 * Watches over unsaved work from three sides: the window's close, a timed recovery file and the
 * level files on disk. Start hooks the close request and the save and load events, then offers
 * back work left by an earlier run. Update refreshes the title, decides from the history version
 * whether the recovery file is out of date, and polls the disk. Questions are answered through
 * callbacks, so asking_ stays set while one is open and keeps a second close request or disk check
 * from asking on top of it.
 */
#include "game/editor/le_file_guard.hpp"

#include <filesystem>

#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/files.hpp"
#include "game/editor/le_files.hpp"
#include "game/editor/le_main.hpp"
#include "game/editor/le_recovery.hpp"
#include "game/level/level_file_writer.hpp"

namespace {

namespace fs = std::filesystem;

// Brings a folder to one spelling, so that the same folder reached by a relative and an absolute
// path compares equal. A path that cannot be resolved comes back as it was given.
std::string Canonical(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? path : p.string();
}

std::string In(const std::string& folder, std::string_view name) { return (fs::path(folder) / std::string(name)).string(); }

void Quit() {
    if (auto* app = engine::App::Current()) app->Quit();
}

}  // namespace

LEMain* LEFileGuard::Main() const { return LEMain::Instance; }

std::string LEFileGuard::RecoveryPath() const {
    const LEMain* main = Main();
    // The editor's own user data folder is preferred when it is set; the engine's serves
    // otherwise, also when there is no main.
    return LERecovery::PathIn(main && !main->userDataDir.empty() ? main->userDataDir : engine::Files::UserDataDir());
}

void LEFileGuard::Awake() { Instance = this; }

void LEFileGuard::Start() {
    LEMain* main = Main();
    if (auto* app = engine::App::Current()) {
        // Kept so that OnDestroy can give the window its former title back.
        gameTitle_ = app->windowTitle();
        app->onCloseRequested = [this] { OnCloseRequested(); };
    }
    if (!main) return;
    auto watchFiles = [this] {
        const LEMain* m = Main();
        if (!m) return;
        // A new watch takes the place of the old one, built from the content folder of that
        // moment, so a changed folder is followed too.
        watch_ = engine::FileWatch({In(m->contentDir, LevelJson::TilesFileName), In(m->contentDir, LevelJson::SegmentsFileName)});
    };
    watchFiles();
    // The editor's own writes and reads are no news from the disk.
    savedToken_ = main->onSaved.Subscribe([this, watchFiles] {
        watchFiles();
        RemoveRecovery();
    });
    loadedToken_ = main->onLoaded.Subscribe(watchFiles);
    nextWatch_ = engine::Time::realtimeSinceStartup() + kWatchSeconds;
    // The version at the start counts as written, so only a later one marks the recovery file as
    // out of date.
    writtenVersion_ = main->history.Version();
    OfferRecovery();
}

void LEFileGuard::OnDestroy() {
    if (auto* app = engine::App::Current()) {
        // The close hook and the two subscriptions hold this object's address, so they must go
        // before it does.
        app->onCloseRequested = nullptr;
        if (!gameTitle_.empty()) app->SetWindowTitle(gameTitle_);
    }
    if (LEMain* main = Main()) {
        main->onSaved.Unsubscribe(savedToken_);
        main->onLoaded.Unsubscribe(loadedToken_);
    }
    if (Instance == this) Instance = nullptr;
}

std::string LEFileGuard::Title() const {
    const LEMain* main = Main();
    if (!main) return kTitle;
    return std::string(kTitle) + " - " + main->contentDir + (main->HasUnsavedChanges() ? " *" : "");
}

void LEFileGuard::Update() {
    LEMain* main = Main();
    if (!main) return;
    // The title is composed each frame but handed to the window only when it differs from the one
    // shown.
    if (std::string title = Title(); title != shownTitle_) {
        shownTitle_ = title;
        if (auto* app = engine::App::Current()) app->SetWindowTitle(title);
    }
    const double now = engine::Time::realtimeSinceStartup();
    // Ending for another reason than the window's close (a stop signal, a frame
    // limit): the unsaved work goes to the recovery file first.
    auto* app = engine::App::Current();
    // The discarded_ test keeps work the designer chose to drop from being written again during
    // the shutdown. The version test avoids a second write when the recovery file already holds
    // the latest state.
    if (app && app->quitRequested() && !discarded_ && main->HasUnsavedChanges() &&
        (!recoveryWritten_ || main->history.Version() != writtenVersion_)) {
        WriteRecovery();
        return;
    }
    if (!main->HasUnsavedChanges()) {
        // Saved, or undone back to what the files hold: nothing to recover.
        pendingSince_ = -1;
        if (recoveryWritten_) RemoveRecovery();
    } else if (!recoveryWritten_ || main->history.Version() != writtenVersion_) {
        // The clock starts at the first unwritten change and later edits do not restart it. A
        // change at 100 s is written at 160 s even if editing goes on; the next change, at 170 s,
        // is written at 230 s.
        if (pendingSince_ < 0) pendingSince_ = now;
        if (now - pendingSince_ >= kAutosaveSeconds) WriteRecovery();
    }
    if (now >= nextWatch_) {
        // Counted from now and not from the missed time, so a long frame is followed by one check,
        // not by several in a row.
        nextWatch_ = now + kWatchSeconds;
        CheckFilesOnDisk();
    }
}

bool LEFileGuard::WriteRecovery() {
    LEMain* main = Main();
    if (!main) return false;
    auto [tiles, segments] = main->DocumentTexts();
    const std::string path = RecoveryPath();
    // Tried again after the next interval, not every frame.
    pendingSince_ = -1;
    // The folder is stored in its canonical form, because OfferRecovery restores work only into
    // the folder it came from.
    if (!LERecovery::Write(path, {Canonical(main->contentDir), LERecovery::NowText(), tiles, segments})) {
        engine::Log::Error("LEFileGuard:: cannot write the unsaved work to " + path);
        return false;
    }
    // Set only after a successful write. After a failure the state still counts as unwritten, so
    // Update starts a new interval and tries again.
    writtenVersion_ = main->history.Version();
    recoveryWritten_ = true;
    engine::Log::Info("LEFileGuard:: unsaved work kept in " + path);
    return true;
}

void LEFileGuard::RemoveRecovery() {
    // The flag and the clock are reset even if there is no file, so the next change starts a full
    // interval.
    recoveryWritten_ = false;
    pendingSince_ = -1;
    const std::string path = RecoveryPath();
    if (engine::Files::Exists(path)) engine::Files::Remove(path);
}

void LEFileGuard::OfferRecovery() {
    LEMain* main = Main();
    const std::string path = RecoveryPath();
    std::string why;
    std::optional<LERecovery::Work> work = LERecovery::Read(path, why);
    if (!work) {
        // Nothing is logged when Read gives no reason; with a reason, the file is kept so that its
        // content is not lost.
        if (!why.empty()) engine::Log::Warning("LEFileGuard:: " + path + " cannot be read (" + why + "); it is left as it is");
        return;
    }
    if (Canonical(work->contentFolder) != Canonical(main->contentDir)) {
        engine::Log::Info("LEFileGuard:: " + path + " holds unsaved work of " + work->contentFolder +
                          ", not of this folder; it is left as it is");
        return;
    }
    if (!main->askYesNo) {
        engine::Log::Warning("LEFileGuard:: unsaved work of " + work->savedAt + " is in " + path +
                             "; no one to ask, so it is left as it is");
        return;
    }
    asking_ = true;
    main->askYesNo("Restore Unsaved Work",
                   "The editor ended without saving. Its unsaved work of " + work->savedAt +
                       " was kept. Restore it? (No discards it.)",
                   [this, work = *work, path](bool yes) {
                       // The work and the path are captured by value because the answer can come
                       // after this method has returned; main is looked up again for the same
                       // reason.
                       asking_ = false;
                       LEMain* m = Main();
                       if (!m) return;
                       if (!yes) {
                           engine::Files::Remove(path);
                           engine::Log::Info("LEFileGuard:: the unsaved work of " + work.savedAt + " was discarded");
                           return;
                       }
                       m->LoadRecords(work.tilesText, work.segmentsText, path);
                       // Loaded records would otherwise pass for the state of the level files; the
                       // mark keeps the document unsaved until a real save.
                       m->MarkRestoredUnsaved();
                       m->RefreshStatus();
                       // Read after the load, so the recovery file, which is still there, counts
                       // as holding this state and is not rewritten until the next edit.
                       writtenVersion_ = m->history.Version();
                       recoveryWritten_ = true;
                       engine::Log::Info("LEFileGuard:: restored the unsaved work of " + work.savedAt +
                                         "; it is not in the level files until saved");
                   });
}

void LEFileGuard::OnCloseRequested() {
    LEMain* main = Main();
    // A further click on the close button while a question is open is ignored.
    if (asking_) return;
    if (!main || !main->HasUnsavedChanges()) {
        Quit();
        return;
    }
    if (!main->askYesNo) {
        // No one to ask: the work goes to the recovery file, then the window closes.
        WriteRecovery();
        Quit();
        return;
    }
    asking_ = true;
    main->askYesNo("Unsaved Changes", "The level files have unsaved changes. Save them before closing?", [this](bool save) {
        LEMain* m = Main();
        if (!m) return;
        if (save) {
            m->SaveDataThen([this](bool saved) {
                // asking_ stays set until the save reports back. If the save did not succeed, the
                // editor stays open with its changes.
                asking_ = false;
                if (saved) Quit();
            });
            return;
        }
        // Declining to save leads to a second question, so dropping the work takes two deliberate
        // answers; asking_ stays set from the first to the second.
        m->askYesNo("Close Without Saving", "The unsaved changes will be lost. Close anyway?", [this](bool close) {
            asking_ = false;
            if (!close) return;
            // Set before Quit, as Update would otherwise see unsaved changes at the shutdown and
            // write the recovery file just removed.
            discarded_ = true;
            RemoveRecovery();
            Quit();
        });
    });
}

void LEFileGuard::CheckFilesOnDisk() {
    LEMain* main = Main();
    if (!main || asking_ || !watch_.Changed()) return;
    // Someone's save still under way: looked at again once it is through.
    if (engine::Files::Exists(In(main->contentDir, LEFiles::kMarkerName)) ||
        engine::Files::Exists(In(main->contentDir, LevelJson::TilesFileName) + LEFiles::kPendingSuffix) ||
        engine::Files::Exists(In(main->contentDir, LevelJson::SegmentsFileName) + LEFiles::kPendingSuffix)) {
        return;
    }
    // Without unsaved changes the files are reloaded unasked. With unsaved changes and no one to
    // ask, the editor's work is kept.
    if (!main->HasUnsavedChanges() || !main->askYesNo) {
        if (main->HasUnsavedChanges()) {
            // Marks this change as dealt with, so that the poll does not report it again every
            // second.
            watch_.MarkSeen();
            engine::Log::Warning("LEFileGuard:: the level files changed on disk; not reloaded over unsaved changes");
            return;
        }
        Reload();
        return;
    }
    asking_ = true;
    main->askYesNo("Files Changed On Disk",
                   "The level files were changed outside the editor. Reload them and lose your unsaved changes? "
                   "(No keeps your work; saving it writes over the other changes, which stay in the backups.)",
                   [this](bool reload) {
                       asking_ = false;
                       if (reload) {
                           Reload();
                       } else {
                           watch_.MarkSeen();
                           engine::Log::Info("LEFileGuard:: the level files changed on disk; kept the unsaved work");
                       }
                   });
}

void LEFileGuard::Reload() {
    LEMain* main = Main();
    if (!main) return;
    // Taken before the load and put back after it, so the designer keeps the view across a reload
    // that they may not have asked for.
    const LEViewState view = main->CaptureView();
    main->LoadData();
    main->RestoreView(view);
    watch_.MarkSeen();
    // The document now matches the disk, so a recovery file of the dropped changes must not be
    // offered at the next start.
    RemoveRecovery();
    engine::Log::Info("LEFileGuard:: the level files changed on disk; reloaded them from " + main->contentDir);
}
