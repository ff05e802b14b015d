/*
 * Holds the one settings store of the process, together with the lock that claims its folder and
 * the reason saving fails, if any. OpenDefault() claims the folder, then opens the file; if that
 * fails it falls back to a copy in memory and reports why. A scratch layer can be put over the
 * current store, so that writes land in memory until it is taken off. Closing lets go of the store
 * first and the lock after it.
 */
#include "engine/storage/settings.hpp"

#include <filesystem>
#include <set>

#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"
#include "engine/storage/memory_settings_store.hpp"
#include "engine/storage/sqlite_settings_store.hpp"
#include "engine/storage/store_lock.hpp"

namespace engine {

namespace {
// Leaked on purpose: saved values may be written while statics are torn down.
std::unique_ptr<SettingsStore>& Slot() {
    static auto* slot = new std::unique_ptr<SettingsStore>();
    return *slot;
}
// Holds the claim for as long as the store is in use; emptying it gives the claim up.
std::unique_ptr<StoreLock>& LockSlot() {
    static auto* slot = new std::unique_ptr<StoreLock>();
    return *slot;
}
// Writes in memory over a store that is only read.
class ScratchStore final : public SettingsStore {
public:
    explicit ScratchStore(std::unique_ptr<SettingsStore> below) : below_(std::move(below)) {}
    // Leaves below_ null, so the layer must not be used afterwards; EndScratch() destroys it at
    // once.
    std::unique_ptr<SettingsStore> TakeBelow() { return std::move(below_); }

    int GetInt(std::string_view key, int defaultValue) override {
        // A key deleted in the scratch layer must not show the value that is still in the store
        // below.
        if (Gone(key)) return defaultValue;
        // HasKey() decides, not the type: a float written on top hides an int below, and GetInt()
        // then gives the default.
        return top_.HasKey(key) ? top_.GetInt(key, defaultValue) : below_->GetInt(key, defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue) override {
        if (Gone(key)) return defaultValue;
        return top_.HasKey(key) ? top_.GetFloat(key, defaultValue) : below_->GetFloat(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) override {
        if (Gone(key)) return std::string(defaultValue);
        return top_.HasKey(key) ? top_.GetString(key, defaultValue) : below_->GetString(key, defaultValue);
    }
    void SetInt(std::string_view key, int value) override {
        // Takes back an earlier delete, or the new value would stay hidden behind the mark.
        Keep(key);
        top_.SetInt(key, value);
    }
    void SetFloat(std::string_view key, float value) override {
        Keep(key);
        top_.SetFloat(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        Keep(key);
        top_.SetString(key, value);
    }
    bool HasKey(std::string_view key) override { return !Gone(key) && (top_.HasKey(key) || below_->HasKey(key)); }
    void DeleteKey(std::string_view key) override {
        top_.DeleteKey(key);
        // The store below is left untouched; the mark alone hides its value.
        deleted_.emplace(key);
    }
    // Scratch writes are meant to be dropped, so nothing is passed down.
    bool Flush() override { return true; }

private:
    bool Gone(std::string_view key) const { return deleted_.find(key) != deleted_.end(); }
    void Keep(std::string_view key) {
        if (auto it = deleted_.find(key); it != deleted_.end()) deleted_.erase(it);
    }
    std::unique_ptr<SettingsStore> below_;
    MemorySettingsStore top_;
    std::set<std::string, std::less<>> deleted_;
};

std::string& Problem() {
    static auto* problem = new std::string();
    return *problem;
}
}  // namespace

SettingsStore& Settings::Current() {
    auto& slot = Slot();
    if (!slot) {
        Log::Warning("Settings:: no settings store was opened; using one in memory (nothing will be saved)");
        slot = std::make_unique<MemorySettingsStore>();
    }
    return *slot;
}

void Settings::Use(std::unique_ptr<SettingsStore> store) {
    auto& slot = Slot();
    // The old store is flushed while it is still in the slot; the assignment below then destroys
    // it.
    if (slot) slot->Flush();
    slot = std::move(store);
    // A problem belongs to the store it was reported for, so the new one starts without any.
    Problem().clear();
}

void Settings::UseWithoutSaving() {
    Use(std::make_unique<MemorySettingsStore>());
    // Released only after the old store is gone, so no other process can claim the folder while
    // this one still has it open.
    LockSlot().reset();
}

void Settings::BeginScratch() {
    // Layers do not nest: a second begin changes nothing, and one EndScratch() ends it all.
    if (scratching()) return;
    auto& slot = Slot();
    // Fills an empty slot with a memory store, since the layer reads through below_ without a null
    // check.
    if (!slot) Current();
    slot = std::make_unique<ScratchStore>(std::move(slot));
}

void Settings::EndScratch() {
    auto* scratch = dynamic_cast<ScratchStore*>(Slot().get());
    if (!scratch) return;
    // The store below is taken out before the assignment destroys the layer that owned it.
    Slot() = scratch->TakeBelow();
}

bool Settings::scratching() { return dynamic_cast<ScratchStore*>(Slot().get()) != nullptr; }

void Settings::Close() {
    // Leaves the slot empty; a later Current() would put a memory store there.
    Use(nullptr);
    LockSlot().reset();
}

namespace {
// What keeps a path from being the settings file, in words; empty when nothing does.
std::string PathProblem(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Looks at the link itself, so a link to nothing can be told from a missing file.
    fs::file_status link = fs::symlink_status(path, ec);
    // A file that is not there yet is no problem.
    if (!fs::exists(link)) return {};
    if (fs::is_symlink(link) && !fs::exists(path, ec)) return std::string(Settings::kFileName) + " is a link to nothing";
    // Follows links, so a link to a regular file passes and a link to a folder is named as a
    // directory.
    fs::file_status target = fs::status(path, ec);
    if (fs::is_directory(target)) return std::string(Settings::kFileName) + " is a directory, not a file";
    if (!fs::is_regular_file(target)) return std::string(Settings::kFileName) + " is not a regular file";
    return {};
}
}  // namespace

Settings::OpenResult Settings::OpenDefault() {
    std::string path = Files::UserDataPath(kFileName);
    std::string why = PathProblem(path);
    std::unique_ptr<StoreLock> lock;
    if (Files::EnsureDirectory(Files::UserDataDir())) {
        StoreLock::Claim claim = StoreLock::TryClaim(Files::UserDataPath(kLockFileName), lock, why);
        // The caller says so: it decides whether this copy may run at all.
        if (claim == StoreLock::Claim::InUse) return {Opened::InUse, why};
        // A path problem found earlier keeps the file from being opened even though the claim
        // succeeded.
        if (claim == StoreLock::Claim::Owned && why.empty()) {
            if (auto store = SqliteSettingsStore::Open(path)) {
                Use(std::move(store));
                // Only this path keeps the claim; on every other return the local lock is empty or
                // destroyed.
                LockSlot() = std::move(lock);
                return {Opened::Saved, {}};
            }
            why = "settings.db cannot be opened for writing";
            // Without a writable store there is nothing to own, so the claim goes back before the
            // fallback.
            lock.reset();
        }
    } else {
        why = "the folder cannot be created";
    }
    // Nothing can be written here; the player still gets what was saved.
    std::string readWhy;
    auto copy = SqliteSettingsStore::ReadCopy(path, readWhy);
    // Has to come before ReportSaveProblem(), because Use() clears the recorded problem. With no
    // copy to read, the session starts from an empty store.
    Use(copy ? std::move(copy) : std::make_unique<MemorySettingsStore>());
    // Checks the path again to choose the wording: the message names the file when the path itself
    // is at fault, otherwise the folder.
    std::string reason = PathProblem(path).empty() ? Files::UserDataDir() + " cannot be written (" + why + ")"
                                                   : Files::UserDataPath(kFileName) + ": " + why;
    ReportSaveProblem(copy ? reason + "; the saved progress is loaded" : reason);
    return {Opened::NotSaved, reason};
}

void SettingsStore::ReportBadValue(std::string_view key, const std::string& shown, const char* expected) {
    Log::Warning("Settings:: '" + std::string(key) + "' holds " + shown + ", not " + expected + "; using the default");
}

const std::string& Settings::saveProblem() { return Problem(); }

Event<const std::string&>& Settings::saveProblemRaised() {
    static auto* event = new Event<const std::string&>();
    return *event;
}

void Settings::ReportSaveProblem(const std::string& why) {
    // Only the first report counts until Use() clears it, so repeated failed writes do not fill
    // the log.
    if (!Problem().empty()) return;
    // Stored before the event is raised, so listeners can read saveProblem(), and a report made
    // from a listener stops at the check above.
    Problem() = why;
    Log::Error("Settings:: settings will not be saved this session: progress cannot be saved, " + why);
    saveProblemRaised().Invoke(why);
}

}  // namespace engine
