/*
 * Keeps settings in one SQLite table and falls back to a map in memory, pending_, while the
 * database refuses writes. Open runs Connect, which checks the file, creates the table and
 * prepares three statements; a damaged file is moved aside and Connect runs once more. The getters
 * go through Read, which looks in pending_ before the table, and the setters and DeleteKey go
 * through Write, which tries the database at once when nothing is pending. RetryPending later
 * saves the kept entries in one transaction, from Write, Flush or the destructor. ReadCopy stands
 * apart and fills a memory store from the file.
 */
#include "engine/storage/sqlite_settings_store.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/files.hpp"
#include "engine/storage/memory_settings_store.hpp"
#include "engine/storage/settings.hpp"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// The low byte of an extended result code is its primary code: SQLITE_IOERR_READ is 266, and 266 &
// 0xff gives 10, SQLITE_IOERR. Without the mask, extended codes would match neither name here.
bool IsDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool IsBusyCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string LocalTimestamp() {
    std::time_t t = std::chrono::system_clock::to_time_t(Time::Now());
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

// A stored value as a log line shows it: short, one line.
std::string Shown(std::string text) {
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

std::string WriteFailureReason(int rc) {
    switch (rc & 0xff) {
        case SQLITE_FULL: return "the disk is full";
        case SQLITE_READONLY: return "the file or its folder is read-only";
        case SQLITE_CANTOPEN: return "the file cannot be opened for writing";
        case SQLITE_PERM: return "permission denied";
        case SQLITE_IOERR: return std::string("a disk error (") + sqlite3_errstr(rc) + ")";
        default: return sqlite3_errstr(rc);
    }
}

// SQLITE_STATIC makes SQLite keep the pointer and not the bytes, so the key must outlive the
// statement's use; callers clear the bindings or finalize before they return. An empty view may
// hold a null pointer, which would bind as SQL NULL and match no row, hence the literal.
void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    sqlite3_bind_text(stmt, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

}  // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const std::string& path) {
    return Open(path, Options{});
}

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const std::string& path, Options options) {
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(path, options));
    std::string error;
    ConnectResult result = store->Connect(error);
    // Only Damaged moves the file; a locked or unopenable one is Failed and stays in place. The
    // connection is closed before the rename, and Disconnect leaves null handles for the second
    // Connect to fill.
    if (result == ConnectResult::Damaged) {
        store->Disconnect();
        std::string aside = MoveAside(path);
        std::string name = fs::path(path).filename().string();
        if (aside.empty()) {
            Log::Error("SqliteSettingsStore:: " + name + " is damaged (" + error +
                       ") and could not be moved aside; settings will not be saved this session");
            return nullptr;
        }
        Log::Warning("SqliteSettingsStore:: " + name + " is damaged (" + error + "); moved it aside as " +
                     fs::path(aside).filename().string() + " and started with default settings");
        result = store->Connect(error);
    }
    if (result != ConnectResult::Ok) {
        Log::Error("SqliteSettingsStore:: cannot open " + path + ": " + error);
        return nullptr;
    }
    return store;
}

// Success is told by the pointer alone: when the first way of opening fails and the second works,
// why still holds the first error.
std::unique_ptr<SettingsStore> SqliteSettingsStore::ReadCopy(const std::string& path, std::string& why) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        why = fs::exists(path, ec) ? fs::path(path).filename().string() + " is not a regular file"
                                   : "no progress was saved there yet";
        return nullptr;
    }
    // Read-only first; a folder that forbids even the lock files of a read-only
    // reader is read as an immutable file (its write-ahead log is gone after a
    // clean close).
    auto copy = std::make_unique<MemorySettingsStore>();
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        sqlite3* db = nullptr;
        std::string uri = "file:" + path + query;
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        sqlite3_stmt* all = nullptr;
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &all, nullptr);
        // A failed open or prepare skips the loop; a good one leaves it with SQLITE_DONE after the
        // last row or with the error that stopped it.
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(all);
            if (rc != SQLITE_ROW) break;
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(all, 0)),
                            static_cast<size_t>(sqlite3_column_bytes(all, 0)));
            switch (sqlite3_column_type(all, 1)) {
                case SQLITE_INTEGER: {
                    auto v = sqlite3_column_int64(all, 1);
                    // A number past the range of int is left out, so its key reads as missing from
                    // the copy, with no report.
                    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                        copy->SetInt(key, static_cast<int>(v));
                    break;
                }
                case SQLITE_FLOAT: {
                    double d = sqlite3_column_double(all, 1);
                    if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max())
                        copy->SetFloat(key, static_cast<float>(d));
                    break;
                }
                case SQLITE_TEXT:
                    copy->SetString(key, std::string(reinterpret_cast<const char*>(sqlite3_column_text(all, 1)),
                                                     static_cast<size_t>(sqlite3_column_bytes(all, 1))));
                    break;
                default: break;
            }
        }
        sqlite3_finalize(all);
        // The message lives in the connection, so it is taken before the close; the statement is
        // finalized first because sqlite3_close refuses a connection that still has one.
        if (rc != SQLITE_DONE) why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        if (rc == SQLITE_DONE) return copy;
        // The failed attempt may have copied some rows, so the next starts empty.
        copy = std::make_unique<MemorySettingsStore>();
    }
    why = "the saved progress cannot be read: " + why;
    return nullptr;
}

SqliteSettingsStore::SqliteSettingsStore(std::string path, Options options)
    : path_(std::move(path)), options_(options) {}

// The last try waits for the lock like a normal write. It must come before Disconnect, which
// finalizes the statements it runs; what fails here is lost, so the log names each key.
SqliteSettingsStore::~SqliteSettingsStore() {
    if (db_ && !pending_.empty() && !RetryPending(true)) {
        std::string keys;
        for (auto& [key, value] : pending_) keys += (keys.empty() ? "" : ", ") + key;
        Log::Error("SqliteSettingsStore:: " + std::to_string(pending_.size()) +
                   " settings could not be saved before closing (" + keys + ")");
    }
    Disconnect();
}

// On failure db_ may still be open, since SQLite usually hands out a handle even when the open
// fails; Disconnect, called by Open or the destructor, closes it.
SqliteSettingsStore::ConnectResult SqliteSettingsStore::Connect(std::string& error) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return IsDamageCode(code) ? ConnectResult::Damaged : ConnectResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, options_.busyTimeoutMs);

    // Everything is checked before anything is written, so that a file moved
    // aside keeps every byte it had. The first read of the header fails on a
    // file that is no database; the check finds broken pages.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    std::string verdict;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        if (verdict.empty() && text) verdict = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_DONE) return fail(rc);
    if (verdict != "ok") {
        error = "integrity check: " + verdict;
        return ConnectResult::Damaged;
    }

    // A database of another shape (a foreign file named like ours).
    sqlite3_stmt* columns = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('settings')", -1, &columns, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    std::vector<std::string> names;
    while ((rc = sqlite3_step(columns)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(columns, 0);
        names.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(columns);
    if (rc != SQLITE_DONE) return fail(rc);
    // No names means there is no settings table yet, as in a new file, and passes. Otherwise the
    // columns must be exactly key then value, in that order.
    if (!names.empty() && names != std::vector<std::string>{"key", "value"}) {
        error = "unexpected layout: its settings table is not ours";
        return ConnectResult::Damaged;
    }

    rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    // The value column has no declared type, so SQLite stores what is bound without converting it:
    // the float 1.0 stays a FLOAT and the integer 1 an INTEGER, which Read relies on to tell them
    // apart.
    rc = sqlite3_exec(db_,
                      "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    auto prepare = [&](const char* sql, sqlite3_stmt** stmt) {
        int prc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (prc != SQLITE_OK) {
            error = std::string("unexpected layout: ") + sqlite3_errmsg(db_);
            return false;
        }
        return true;
    };
    if (!prepare("SELECT value FROM settings WHERE key = ?1", &select_) ||
        !prepare("INSERT INTO settings (key, value) VALUES (?1, ?2) "
                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                 &upsert_) ||
        !prepare("DELETE FROM settings WHERE key = ?1", &delete_)) {
        // The chain stops at the first failure, so the error code is that statement's. A lock
        // leaves the file alone; other errors count as a foreign layout, such as a key column with
        // no unique constraint, which ON CONFLICT(key) needs.
        return IsBusyCode(sqlite3_errcode(db_)) ? ConnectResult::Failed : ConnectResult::Damaged;
    }
    return ConnectResult::Ok;
}

// The statements go first, as sqlite3_close fails while one is left. Nulling the handles lets this
// run twice, since finalizing a null statement does nothing.
void SqliteSettingsStore::Disconnect() {
    for (sqlite3_stmt** stmt : {&select_, &upsert_, &delete_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// Returns the new path, or an empty string when a rename fails. The database is renamed last, so a
// companion that cannot move leaves it in place.
std::string SqliteSettingsStore::MoveAside(const std::string& path) {
    std::string base = path + ".damaged-" + LocalTimestamp();
    std::string aside = base;
    std::error_code ec;
    // Names already taken in the same second get -2, then -3 and so on.
    for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);

    // The companions first: a fresh database must never meet the old WAL.
    for (const char* suffix : kCompanionSuffixes) {
        std::string from = path + suffix;
        if (fs::exists(from, ec)) {
            fs::rename(from, aside + suffix, ec);
            if (ec) return {};
        }
    }
    fs::rename(path, aside, ec);
    return ec ? std::string() : aside;
}

// A kept write wins over the table, which may still hold the older value; a kept delete gives none
// and true, so the key reads as missing even while its row is there.
bool SqliteSettingsStore::Read(std::string_view key, std::optional<SettingValue>& out, std::string* bad) {
    out.reset();
    if (auto it = pending_.find(key); it != pending_.end()) {
        out = it->second;
        return true;
    }
    BindKey(select_, key);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        switch (sqlite3_column_type(select_, 0)) {
            case SQLITE_INTEGER: {
                auto v = sqlite3_column_int64(select_, 0);
                // 2147483647 is returned as an int, while 2147483648 leaves out empty and is
                // described in bad, so the getter reports it and uses its default.
                if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                    if (bad) *bad = std::to_string(v) + " (past the 32-bit range)";
                } else {
                    out = static_cast<int>(v);
                }
                break;
            }
            case SQLITE_FLOAT: {
                double d = sqlite3_column_double(select_, 0);
                if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
                    char text[40];
                    std::snprintf(text, sizeof text, "%g", d);
                    if (bad) *bad = std::string(text) + " (past the range of a float)";
                } else {
                    out = static_cast<float>(d);
                }
                break;
            }
            case SQLITE_BLOB:
                if (bad) *bad = "a blob of " + std::to_string(sqlite3_column_bytes(select_, 0)) + " bytes";
                break;
            case SQLITE_TEXT: {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
                out = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select_, 0)));
                break;
            }
            default:
                break;
        }
        rc = SQLITE_DONE;
    }
    bool ok = rc == SQLITE_DONE;
    if (!ok && !readErrorReported_ && db_) {
        readErrorReported_ = true;
        Log::Error("SqliteSettingsStore:: cannot read '" + std::string(key) + "': " + sqlite3_errmsg(db_) +
                   "; using the default");
    }
    // Until the reset the statement can keep its read transaction open, which holds back
    // checkpoints. The reset also ends the column pointers, so the text had to be copied into out
    // above.
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return ok;
}

// Returns SQLITE_DONE on success. Outside a transaction the step commits by itself; inside
// RetryPending's it becomes part of that one. The static bindings are cleared before the caller's
// strings can go.
int SqliteSettingsStore::WriteOne(std::string_view key, const Pending& value) {
    sqlite3_stmt* stmt = value ? upsert_ : delete_;
    BindKey(stmt, key);
    if (value) {
        if (const int* i = std::get_if<int>(&*value)) {
            sqlite3_bind_int(stmt, 2, *i);
        } else if (const float* f = std::get_if<float>(&*value)) {
            sqlite3_bind_double(stmt, 2, *f);
        } else {
            const std::string& s = std::get<std::string>(*value);
            sqlite3_bind_text(stmt, 2, s.c_str(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
    }
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

// With nothing kept, the value goes straight to the table and may wait for the busy timeout. Once
// a write fails, later ones join pending_ until a retry saves the whole map. Only the failure that
// starts the map is reported; retries from here that fail just update lastError_.
void SqliteSettingsStore::Write(std::string_view key, Pending value) {
    if (pending_.empty()) {
        int rc = WriteOne(key, value);
        if (rc == SQLITE_DONE) return;
        pending_.emplace(std::string(key), std::move(value));
        ReportWriteFailure(rc, key);
        return;
    }
    // Later writes keep their order per key: the newest value replaces a kept one.
    auto it = pending_.find(key);
    if (it == pending_.end()) {
        pending_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    // No wait here: a frame must not stall on every coin while the lock is held.
    RetryPending(false);
}

void SqliteSettingsStore::ReportWriteFailure(int rc, std::string_view key) {
    lastError_ = rc;
    if (IsBusyCode(rc)) {
        Log::Warning("SqliteSettingsStore:: could not save '" + std::string(key) + "' (" + sqlite3_errstr(rc) +
                     " for " + std::to_string(options_.busyTimeoutMs) +
                     " ms; is another copy of the game using this data folder?); keeping it in memory and "
                     "retrying on the next write");
        return;
    }
    // A full disk or a folder made read-only: every later write fails the same way.
    Settings::ReportSaveProblem(fs::path(path_).filename().string() + " cannot be written: " +
                                WriteFailureReason(rc) + "; changes are kept in memory only");
}

// Saves all kept entries or none: pending_ is cleared only after COMMIT, so if the third of five
// writes fails, the rollback undoes the first two and all five stay for the next try. Without wait
// the busy timeout is zero for the duration and is put back on both outcomes.
bool SqliteSettingsStore::RetryPending(bool wait) {
    if (pending_.empty()) return true;
    if (!wait) sqlite3_busy_timeout(db_, 0);
    // IMMEDIATE takes the write lock now, so a busy database shows here before any entry is
    // written.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        for (auto& [key, value] : pending_) {
            rc = WriteOne(key, value);
            if (rc != SQLITE_DONE) break;
            rc = SQLITE_OK;
        }
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        // A failed commit may have ended the transaction itself.
        if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    bool ok = rc == SQLITE_OK;
    if (!ok) lastError_ = rc;
    if (!wait) sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
    if (ok) {
        Log::Info("SqliteSettingsStore:: the database is free again; saved " + std::to_string(pending_.size()) +
                  " kept settings");
        pending_.clear();
    }
    return ok;
}

namespace {
std::string Describe(const SettingValue& v) {
    if (const int* i = std::get_if<int>(&v)) return "the integer " + std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) {
        char text[40];
        std::snprintf(text, sizeof text, "the number %g", static_cast<double>(*f));
        return text;
    }
    return "the text \"" + Shown(std::get<std::string>(v)) + "\"";
}
}  // namespace

// A key is marked before anything is logged, so a getter called every frame gives one log line and
// one line in the side file for the life of the store.
void SqliteSettingsStore::ReportBadValue(std::string_view key, const std::string& shown, const char* expected) {
    if (badValuesReported_.count(key)) return;
    badValuesReported_.emplace(key);
    std::string aside = path_ + ".damaged-values";
    Log::Warning("SqliteSettingsStore:: '" + std::string(key) + "' holds " + shown + ", not " + expected +
                 "; using the default (the stored value is kept in " + fs::path(aside).filename().string() + ")");
    // The whole value, as an SQL literal (text quoted, a blob in hex), one line per key.
    std::string stored = shown;
    sqlite3_stmt* quote = nullptr;
    // quote() gives the full value where shown may be cut: the text it's becomes 'it''s'. If no
    // row can be read, shown is written instead.
    if (db_ && sqlite3_prepare_v2(db_, "SELECT quote(value) FROM settings WHERE key = ?1", -1, &quote, nullptr) ==
                   SQLITE_OK) {
        BindKey(quote, key);
        if (sqlite3_step(quote) == SQLITE_ROW && sqlite3_column_text(quote, 0)) {
            stored.assign(reinterpret_cast<const char*>(sqlite3_column_text(quote, 0)),
                          static_cast<size_t>(sqlite3_column_bytes(quote, 0)));
        }
    }
    sqlite3_finalize(quote);
    std::string why;
    Files::AppendText(aside, LocalTimestamp() + "\t" + std::string(key) + "\t" + stored + "\n", why);
}

// Read fills either v or bad, so at most one report is made per call. Types are not converted: a
// stored float 2.0 is reported as "the number 2" and gives the default. A missing key or a failed
// read gives the default without ReportBadValue.
int SqliteSettingsStore::GetInt(std::string_view key, int defaultValue) {
    std::optional<SettingValue> v;
    std::string bad;
    Read(key, v, &bad);
    if (!bad.empty()) ReportBadValue(key, bad, "an integer");
    const int* i = v ? std::get_if<int>(&*v) : nullptr;
    if (v && !i) ReportBadValue(key, Describe(*v), "an integer");
    return i ? *i : defaultValue;
}

float SqliteSettingsStore::GetFloat(std::string_view key, float defaultValue) {
    std::optional<SettingValue> v;
    std::string bad;
    Read(key, v, &bad);
    if (!bad.empty()) ReportBadValue(key, bad, "a number");
    const float* f = v ? std::get_if<float>(&*v) : nullptr;
    if (v && !f) ReportBadValue(key, Describe(*v), "a number");
    return f ? *f : defaultValue;
}

std::string SqliteSettingsStore::GetString(std::string_view key, std::string_view defaultValue) {
    std::optional<SettingValue> v;
    std::string bad;
    Read(key, v, &bad);
    if (!bad.empty()) ReportBadValue(key, bad, "text");
    const std::string* s = v ? std::get_if<std::string>(&*v) : nullptr;
    if (v && !s) ReportBadValue(key, Describe(*v), "text");
    return s ? *s : std::string(defaultValue);
}

// Without bad, a value that cannot be held, such as a blob, counts as absent and is not reported.
bool SqliteSettingsStore::HasKey(std::string_view key) {
    std::optional<SettingValue> v;
    Read(key, v);
    return v.has_value();
}

void SqliteSettingsStore::SetInt(std::string_view key, int value) { Write(key, SettingValue(value)); }
void SqliteSettingsStore::SetFloat(std::string_view key, float value) { Write(key, SettingValue(value)); }
void SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
    Write(key, SettingValue(std::string(value)));
}
// An empty value makes WriteOne run the DELETE; a key that has no row still ends in SQLITE_DONE,
// so it is no failure.
void SqliteSettingsStore::DeleteKey(std::string_view key) { Write(key, std::nullopt); }

bool SqliteSettingsStore::Flush() {
    if (!RetryPending(true)) {
        Log::Error("SqliteSettingsStore:: flush failed: " + std::to_string(pending_.size()) +
                   " settings still wait to be saved (" + WriteFailureReason(lastError_) + ")");
        return false;
    }
    // A checkpoint syncs the WAL and the database: after it even a power cut keeps them.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && !IsBusyCode(rc)) {
        Log::Warning(std::string("SqliteSettingsStore:: checkpoint failed: ") + sqlite3_errmsg(db_));
    }
    return true;
}

}  // namespace engine
