/*
 * Claims a store by taking an exclusive flock on its lock file without waiting; the StoreLock
 * keeps the descriptor open, and its destructor closes it, which drops the lock.
 */
#include "engine/storage/store_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

StoreLock::Claim StoreLock::TryClaim(const std::string& lockPath, std::unique_ptr<StoreLock>& lock,
                                      std::string& why) {
    lock.reset();
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        int createError = errno;
        // A folder we may not write in can still hold another copy's lock file.
        fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            why = std::strerror(createError);
            return Claim::Unavailable;
        }
        // A shared lock is refused while another process holds the exclusive one, so this finds an
        // owner without claiming anything; the close drops the probe.
        bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
        why = held ? "another copy of the game is using it" : std::strerror(createError);
        return held ? Claim::InUse : Claim::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may change errno.
        int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            why = "another copy of the game is using it";
            return Claim::InUse;
        }
        why = std::strerror(error);
        return Claim::Unavailable;
    }
    lock.reset(new StoreLock(fd));
    return Claim::Owned;
}

StoreLock::~StoreLock() { ::close(fd_); }

}  // namespace engine
