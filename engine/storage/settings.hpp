#pragma once
// The process-wide settings store that the game's saved values use. The app start
// opens settings.db in the user data folder; tests put in a memory store.
//
// Ownership: one process owns a data folder's progress store (settings.db). The
// game claims it in OpenDefault() through a StoreLock on settings.lock; a second
// game on the same folder gets InUse and must not run on it. Tools that run beside
// the game on the same folder (the level editor) never call OpenDefault(): they
// call UseWithoutSaving(), which leaves settings.db and its lock alone.
#include <memory>
#include <string>

#include "engine/core/event.hpp"
#include "engine/storage/settings_store.hpp"

namespace engine {

class Settings {
public:
    enum class Opened {
        Saved,     // this process owns settings.db; every write is saved
        NotSaved,  // what could be read is loaded, but nothing will be saved (saveProblem says why)
        InUse,     // another copy of the game owns the folder's progress; nothing was opened
    };
    struct OpenResult {
        Opened state = Opened::Saved;
        std::string reason;  // empty when Saved
    };

    // The store in use. Before any was chosen, a memory store (and one log line:
    // nothing is saved then).
    static SettingsStore& Current();
    // Replaces the store; the old one is flushed and closed.
    static void Use(std::unique_ptr<SettingsStore> store);
    // Claims the folder's progress and opens settings.db in Files::UserDataDir().
    // A folder that cannot be written (read-only, a file in its place) gives the
    // saved values read into memory, NotSaved, and one plain log line.
    static OpenResult OpenDefault();
    // A memory store that touches no file of the data folder: for tools that run
    // beside the game (the level editor) and must never write its progress.
    static void UseWithoutSaving();
    // Flushes and closes the store and gives up the claim (the app's exit).
    static void Close();
    // A scratch layer over the store: from BeginScratch on, writes stay in memory
    // (reads see them) and EndScratch drops them, leaving the store as it was.
    // Watching a replay plays a run that must not count a second time.
    static void BeginScratch();
    static void EndScratch();
    static bool scratching();

    // Why the progress cannot be saved this session (a read-only folder, a full
    // disk); empty while it can. Stores report through ReportSaveProblem, which
    // logs the first report once and raises saveProblemRaised.
    static const std::string& saveProblem();
    static void ReportSaveProblem(const std::string& why);
    static Event<const std::string&>& saveProblemRaised();

    static constexpr const char* kFileName = "settings.db";
    static constexpr const char* kLockFileName = "settings.lock";
};

}  // namespace engine
