#pragma once
// The process-wide settings store that the game's saved values use. The app start
// opens settings.db in the user data folder; tests put in a memory store.
#include <memory>

#include "engine/storage/settings_store.hpp"

namespace engine {

class Settings {
public:
    // The store in use. Before any was chosen, a memory store (and one log line:
    // nothing is saved then).
    static SettingsStore& Current();
    // Replaces the store; the old one is flushed and closed.
    static void Use(std::unique_ptr<SettingsStore> store);
    // settings.db in Files::UserDataDir(); a memory store if no file can be had.
    // False in that case.
    static bool OpenDefault();
    // Flushes and closes the store (the app's exit); a later use gets a memory one.
    static void Close();
    static constexpr const char* kFileName = "settings.db";
};

}  // namespace engine
