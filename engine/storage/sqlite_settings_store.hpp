#pragma once
// The settings store on disk: one SQLite file in WAL mode, every write committed
// at once (the game writes through on every change, a coin pickup included).
//
// Durability: synchronous=NORMAL. A commit reaches the WAL file before the write
// returns, so killing the process loses nothing; only a power cut or an OS crash
// can lose the commits since the last checkpoint, and never corrupts the file.
// FULL would fsync on every coin pickup (milliseconds on a phone's flash) for a
// risk the player hardly meets; Flush() checkpoints, which syncs everything, and
// the game flushes when it goes to the background or quits.
// SQLite's own checkpoint (every 1000 pages of WAL) syncs too, so about one
// write in a thousand takes as long as a disk sync.
//
// Two copies of the game on one data folder: a write waits briefly on a busy
// database; one that still fails is logged and kept in memory (reads see it) and
// retried on the next write or flush. Nothing is dropped without a log line.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/storage/settings_store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {


class SqliteSettingsStore : public SettingsStore {
public:
    struct Options {
        // How long a write waits for another connection's lock before it is kept.
        int busyTimeoutMs = 200;
    };

    // Opens the file, or creates it. A file that is not a settings database or is
    // damaged is moved aside as <name>.damaged-<timestamp> (never deleted) and a
    // fresh one is started. Null only when no database can be had at the path.
    static std::unique_ptr<SqliteSettingsStore> Open(const std::string& path);
    static std::unique_ptr<SqliteSettingsStore> Open(const std::string& path, Options options);
    // Every value of the file read into a memory store, for a folder that cannot
    // be written. Null (and why) when there is nothing that can be read.
    static std::unique_ptr<SettingsStore> ReadCopy(const std::string& path, std::string& why);
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) override;
    void SetInt(std::string_view key, int value) override;
    float GetFloat(std::string_view key, float defaultValue = 0) override;
    void SetFloat(std::string_view key, float value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    bool Flush() override;
    // Once per key; the value is kept in <file>.damaged-values.
    void ReportBadValue(std::string_view key, const std::string& shown, const char* expected) override;

    const std::string& path() const { return path_; }
    // Writes the database refused so far and that wait for a retry.
    size_t pendingWrites() const { return pending_.size(); }

private:
    // A pending entry without a value is a pending delete.
    using Pending = std::optional<SettingValue>;
    enum class ConnectResult { Ok, Damaged, Failed };

    SqliteSettingsStore(std::string path, Options options);
    ConnectResult Connect(std::string& error);
    void Disconnect();
    static std::string MoveAside(const std::string& path);

    // The stored value, or none; false when the database could not be read. A
    // value no holder can use (a blob, a number past its type) is none, and bad
    // describes it.
    bool Read(std::string_view key, std::optional<SettingValue>& out, std::string* bad = nullptr);
    void ReportWriteFailure(int rc, std::string_view key);
    void Write(std::string_view key, Pending value);
    int WriteOne(std::string_view key, const Pending& value);
    bool RetryPending(bool wait);

    std::string path_;
    Options options_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::map<std::string, Pending, std::less<>> pending_;
    bool readErrorReported_ = false;
    int lastError_ = 0;  // the code of the last write that failed
    std::set<std::string, std::less<>> badValuesReported_;
};

}  // namespace engine
