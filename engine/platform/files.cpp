/*
 * Finds the content and user data folders, and reads and writes whole files through POSIX calls,
 * reporting failure in the result. Reading and appending open their file through OpenRegular,
 * which turns away anything but a regular file and says why. Replacing a file goes through
 * WriteTextDurable under a temporary name, then a rename. FileRequest wraps a plain ReadText in
 * the timing of a request that finishes later.
 */
#include "engine/platform/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/time.hpp"

namespace engine {
namespace fs = std::filesystem;
namespace {
// A static inside a function is built at first use, so the initialisers of other statics can
// already call this.
std::string& ContentDirRef() {
    static std::string dir = "content";
    return dir;
}
std::string& UserDirRef() {
    static std::string dir;
    return dir;
}
std::string& AppNameRef() {
    static std::string name = "engine-app";
    return name;
}
std::string Join(const std::string& dir, const std::string& relative) {
    if (dir.empty()) return relative;
    // An absolute second path replaces dir altogether, as the / operator of std::filesystem does.
    return (fs::path(dir) / relative).string();
}
}  // namespace

const std::string& Files::ContentDir() { return ContentDirRef(); }
void Files::SetContentDir(std::string dir) { ContentDirRef() = std::move(dir); }
const std::string& Files::UserDataDir() {
    // The default is worked out at the first call and kept, so SetAppName has to come before it to
    // have an effect. Setting an empty folder makes the next call work it out again.
    if (UserDirRef().empty()) UserDirRef() = DefaultUserDataDir();
    return UserDirRef();
}
void Files::SetUserDataDir(std::string dir) { UserDirRef() = std::move(dir); }
void Files::SetAppName(std::string name) { AppNameRef() = std::move(name); }

std::string Files::DefaultUserDataDir() {
    const std::string& name = AppNameRef();
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return Join(xdg, name);
    // An empty variable counts as unset. With HOME=/home/u and the name "engine-app" this gives
    // /home/u/.local/share/engine-app.
    if (const char* home = std::getenv("HOME"); home && *home) return Join(Join(home, ".local/share"), name);
    return name + "-data";
}

std::string Files::ExecutableDir() {
    std::error_code ec;
    // This link exists on Linux; where it cannot be read the result is an empty string.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path().string();
}

std::string Files::ContentPath(const std::string& relative) { return Join(ContentDir(), relative); }
std::string Files::UserDataPath(const std::string& relative) { return Join(UserDataDir(), relative); }

std::optional<std::string> Files::ReadText(const std::string& path) {
    std::string why;
    return ReadText(path, why);
}

namespace {
// Opens a regular file only; O_NONBLOCK so that a FIFO cannot hold up open().
int OpenRegular(const std::string& path, int flags, std::string& why) {
    int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Saved at once, because the filesystem calls below may overwrite errno.
        int error = errno;
        std::error_code ec;
        if (error == EISDIR || fs::is_directory(path, ec)) {
            why = "it is a directory, not a file";
        } else if (error == ENXIO) {
            // A non-blocking open for writing fails this way on a FIFO that nobody reads.
            why = "it is not a regular file";
        } else if (error == ENOENT) {
            // symlink_status looks at the link itself, which tells a dangling link from a missing
            // file.
            why = fs::is_symlink(fs::symlink_status(path, ec)) ? "it is a link to nothing" : "it does not exist";
        } else {
            why = std::strerror(error);
        }
        return -1;
    }
    struct stat info {};
    // A FIFO opened for reading gets this far, so the type is still checked. Asking the descriptor
    // instead of the path means the file checked is the one that will be used, even if the path is
    // replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        why = S_ISDIR(info.st_mode) ? "it is a directory, not a file" : "it is not a regular file";
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
}  // namespace

std::optional<std::string> Files::ReadText(const std::string& path, std::string& why) {
    int fd = OpenRegular(path, O_RDONLY, why);
    if (fd < 0) return std::nullopt;
    // Read straight into a string of the file's size (fonts are megabytes), one byte
    // more so the end shows in the same read; a file that grows meanwhile still reads whole.
    struct stat info {};
    size_t expected = ::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
    // For a 10-byte file the room is 11: the first read normally returns 10, the next returns 0
    // and ends the loop.
    std::string text(expected + 1, '\0');
    size_t used = 0;
    while (true) {
        // The file grew or reported no size, as files under /proc do. From 1 byte the room goes to
        // 65538.
        if (used == text.size()) text.resize(text.size() * 2 + 65536);
        ssize_t n = ::read(fd, text.data() + used, text.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    // Cuts off the spare zero bytes after the last one read.
    text.resize(used);
    return text;
}

bool Files::AppendText(const std::string& path, const std::string& text, std::string& why) {
    // O_APPEND puts each write at the file's current end. The file is created if missing, but its
    // folder is not.
    int fd = OpenRegular(path, O_WRONLY | O_APPEND | O_CREAT, why);
    if (fd < 0) return false;
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            ::close(fd);
            return false;
        }
        // write may take less than it was given: if 60 of 100 bytes went out, the next round
        // starts at byte 60 with 40 left.
        p += n;
        left -= static_cast<size_t>(n);
    }
    return ::close(fd) == 0;
}

bool Files::WriteTextDurable(const std::string& path, const std::string& text) {
    fs::path target(path);
    if (target.has_parent_path() && !EnsureDirectory(target.parent_path().string())) return false;
    // The old contents are gone as soon as this opens, which is why WriteTextAtomic passes a
    // temporary name.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(path.c_str());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    bool ok = ::fsync(fd) == 0;
    // close stands first in the condition so that it runs even after a failed fsync.
    ok = (::close(fd) == 0) && ok;
    if (!ok) ::unlink(path.c_str());
    return ok;
}

bool Files::Rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    // The rename itself must reach the disk before the caller goes on.
    std::string folder = fs::path(to).has_parent_path() ? fs::path(to).parent_path().string() : std::string(".");
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

bool Files::Remove(const std::string& path) {
    std::error_code ec;
    // A path that was not there also gives false, since nothing was removed.
    return fs::remove(path, ec) && !ec;
}

bool Files::WriteTextAtomic(const std::string& path, const std::string& text) {
    // The temporary file sits in the same folder because rename cannot cross file systems. Whoever
    // opens path finds either the old text or the new one, whole.
    std::string tmp = path + ".tmp";
    if (!WriteTextDurable(tmp, text)) return false;
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool Files::EnsureDirectory(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    fs::create_directories(path, ec);
    // Looks at what is there now instead of the result of create_directories, which is also false
    // when the folder already existed, for instance because another process had just made it.
    return fs::is_directory(path, ec);
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// A request made in frame 100 is done from frame 101 on and stays so.
bool FileRequest::IsDone() const { return Time::frameCount() >= readyFrame_; }

std::shared_ptr<FileRequest> FileRequest::GetContent(const std::string& relative) {
    auto request = std::make_shared<FileRequest>();
    request->path_ = Files::ContentPath(relative);
    // Read now, report in the next frame: callers see the same timing as a web request.
    request->readyFrame_ = Time::frameCount() + 1;
    std::string why;
    if (auto text = Files::ReadText(request->path_, why)) {
        request->text_ = std::move(*text);
        request->ok_ = true;
    } else {
        request->error_ = "Cannot read " + request->path_ + ": " + why;
    }
    return request;
}

}  // namespace engine
