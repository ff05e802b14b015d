#pragma once
// The content folder (shipped data) and the user data folder (saves, logs,
// exports), reading, atomic writing, and an asynchronous read of a content file.
#include <memory>
#include <optional>
#include <string>

#include "engine/routines/routine.hpp"

namespace engine {

class Files {
public:
    static const std::string& ContentDir();
    static void SetContentDir(std::string dir);
    static const std::string& UserDataDir();
    static void SetUserDataDir(std::string dir);
    // The program's folder name in the user's data home; the program sets it first.
    static void SetAppName(std::string name);
    // $XDG_DATA_HOME/<app name>, or ~/.local/share/<app name>.
    static std::string DefaultUserDataDir();
    // The folder of the running program, or empty when the system does not say.
    static std::string ExecutableDir();

    static std::string ContentPath(const std::string& relative);
    static std::string UserDataPath(const std::string& relative);

    // Only regular files are read (a FIFO would block, a directory reads as
    // nothing); why tells what is wrong with the path.
    static std::optional<std::string> ReadText(const std::string& path);
    static std::optional<std::string> ReadText(const std::string& path, std::string& why);
    // Appends to a regular file, creating it; false (and why) for anything else.
    static bool AppendText(const std::string& path, const std::string& text, std::string& why);
    // Writes a temporary file beside the target, flushes it to disk, then renames
    // it over the target: a crash leaves the old file or the new one, never half.
    static bool WriteTextAtomic(const std::string& path, const std::string& text);
    // Writes the file in place and flushes it to disk (the first half of a save
    // that renames several files together).
    static bool WriteTextDurable(const std::string& path, const std::string& text);
    // Renames over the target and flushes the folder, so the rename survives a crash.
    static bool Rename(const std::string& from, const std::string& to);
    static bool Remove(const std::string& path);
    static bool EnsureDirectory(const std::string& path);
    static bool Exists(const std::string& path);
};

// A read of a content file that completes in a later frame, the way a web request
// to the application's own files would.
class FileRequest : public AsyncOperation {
public:
    bool IsDone() const override;
    bool Succeeded() const { return ok_; }
    const std::string& text() const { return text_; }
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

    static std::shared_ptr<FileRequest> GetContent(const std::string& relative);

private:
    std::string path_, text_, error_;
    bool ok_ = false;
    int64_t readyFrame_ = 0;
};

}  // namespace engine
