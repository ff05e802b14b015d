#include "engine/storage/settings.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"
#include "engine/storage/memory_settings_store.hpp"
#include "engine/storage/sqlite_settings_store.hpp"

namespace engine {

namespace {
std::unique_ptr<SettingsStore>& Slot() {
    // Leaked on purpose: saved values may be written while statics are torn down.
    static auto* slot = new std::unique_ptr<SettingsStore>();
    return *slot;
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
    if (slot) slot->Flush();
    slot = std::move(store);
}

void Settings::Close() { Use(nullptr); }

bool Settings::OpenDefault() {
    std::string path = Files::UserDataPath(kFileName);
    if (auto store = SqliteSettingsStore::Open(path)) {
        Use(std::move(store));
        return true;
    }
    Log::Error("Settings:: settings will not be saved this session");
    Use(std::make_unique<MemorySettingsStore>());
    return false;
}

}  // namespace engine
