/*
 * Starts xdg-open as a child process to show links and folders, and describes the machine through
 * uname. Both openers record their argument first, return early in a dry run, and otherwise report
 * whether the child succeeded. The dry-run flag, the last opened text and the version are
 * process-wide and have no lock.
 */
#include "engine/platform/os.hpp"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <filesystem>
#include <vector>

#include "engine/core/log.hpp"

extern char** environ;

namespace engine {
namespace {
bool dryRun = false;
std::string lastOpened;

// Finds args[0] on the PATH, starts it and blocks until it exits; only a normal exit with status 0
// gives true. args must not be empty, and its strings must outlive the call, since argv points
// into their buffers.
bool Spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Warning("OS:: Cannot start " + args[0]);
        return false;
    }
    // The opener returns at once; reap it so that no zombie is left.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace

void OS::SetDryRun(bool value) { dryRun = value; }
const std::string& OS::LastOpened() { return lastOpened; }

bool OS::OpenURL(const std::string& url) {
    lastOpened = url;
    if (dryRun) return true;
    return Spawn({"xdg-open", url});
}

bool OS::RevealInFileBrowser(const std::string& path) {
    lastOpened = path;
    if (dryRun) return true;
    std::filesystem::path p(path);
    // A file is shown by opening its parent: "a/b.txt" opens "a", while a bare "b.txt" has an
    // empty parent and opens ".".
    std::string folder = std::filesystem::is_directory(p) ? p.string() : p.parent_path().string();
    return Spawn({"xdg-open", folder.empty() ? std::string(".") : folder});
}

void OS::SendToBackground() { Log::Info("OS:: Send to background"); }

bool OS::CanSendToBackground() {
#if defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}

std::string OS::DeviceModel() {
    utsname u{};
    if (uname(&u) == 0) return u.machine;
    return "unknown";
}

std::string OS::OperatingSystem() {
    utsname u{};
    if (uname(&u) == 0) return std::string(u.sysname) + " " + u.release;
    return "unknown";
}

namespace {
std::string& AppVersionText() {
    static std::string version = "0";
    return version;
}
}  // namespace

std::string OS::AppVersion() { return AppVersionText(); }
void OS::SetAppVersion(std::string version) { AppVersionText() = std::move(version); }

}  // namespace engine
