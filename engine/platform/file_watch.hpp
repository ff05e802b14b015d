#pragma once
// Notices that files changed on disk by comparing their size and modification
// time with what was last seen: polling, so it works the same on every system
// and needs no notification service. A file that appears or goes is a change.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class FileWatch {
public:
    struct Stamp {
        bool exists = false;
        int64_t size = 0;
        int64_t modified = 0;  // nanoseconds of the file clock
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const std::string& path);
    static Stamp StampOf(const std::filesystem::path& path);

    FileWatch() = default;
    // Watches paths; their state now counts as seen.
    explicit FileWatch(std::vector<std::string> paths);

    const std::vector<std::string>& paths() const { return paths_; }
    // Some file differs from what was last seen.
    bool Changed() const;
    // The state now counts as seen.
    void MarkSeen();

private:
    std::vector<std::string> paths_;
    // The same as filesystem paths, made once: a look every second then builds none.
    std::vector<std::filesystem::path> fsPaths_;
    std::vector<Stamp> seen_;
};

}  // namespace engine
