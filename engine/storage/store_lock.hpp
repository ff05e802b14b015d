#pragma once
// Which process owns a data folder's progress store. The owner holds an exclusive
// lock on a small file beside the store for as long as it runs; the kernel lets go
// of it when the process ends, however it ends (a kill included), so a lock is
// never left behind. Only the owner may write the store: a second copy of the
// game on the same folder would read the balances once and write its cached
// values over the owner's.
#include <memory>
#include <string>

namespace engine {

class StoreLock {
public:
    enum class Claim {
        Owned,        // this process owns the store now
        InUse,        // another process owns it
        Unavailable,  // no lock file can be had (a read-only folder): nobody can write
    };

    // Tries once, without waiting. On Owned, lock holds the claim until destroyed.
    static Claim TryClaim(const std::string& lockPath, std::unique_ptr<StoreLock>& lock, std::string& why);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    explicit StoreLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine
