/*
 * Takes a stamp of each watched path and compares it with the one kept by the last MarkSeen.
 * Changed leaves the kept stamps alone, so the caller accepts a change by calling MarkSeen. seen_
 * follows the order of fsPaths_, index by index.
 */
#include "engine/platform/file_watch.hpp"

#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

FileWatch::Stamp FileWatch::StampOf(const std::string& path) { return StampOf(fs::path(path)); }

FileWatch::Stamp FileWatch::StampOf(const fs::path& path) {
    Stamp stamp;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // Missing files and directories share the empty stamp, so going from one to the other is no
    // change.
    if (ec || !fs::is_regular_file(status)) return stamp;
    const auto size = fs::file_size(path, ec);
    if (ec) return stamp;
    const auto time = fs::last_write_time(path, ec);
    if (ec) return stamp;
    // Set last, so a file that vanishes between the calls above counts as missing.
    stamp.exists = true;
    stamp.size = static_cast<int64_t>(size);
    stamp.modified = static_cast<int64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count());
    return stamp;
}

FileWatch::FileWatch(std::vector<std::string> paths) : paths_(std::move(paths)), fsPaths_(paths_.begin(), paths_.end()) {
    MarkSeen();
}

bool FileWatch::Changed() const {
    for (size_t i = 0; i < fsPaths_.size(); ++i) {
        if (!(StampOf(fsPaths_[i]) == seen_[i])) return true;
    }
    return false;
}

void FileWatch::MarkSeen() {
    seen_.clear();
    for (const fs::path& path : fsPaths_) seen_.push_back(StampOf(path));
}

}  // namespace engine
