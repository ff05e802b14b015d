/*
 * Passes whole-file writes to a single thread, started at the first request, which takes them from
 * a queue in order. mutex_ guards the queue and both flags but is released while a job runs, so
 * callers can queue more during a write. wake_ tells the thread of new jobs or the end, and idle_
 * tells Finish that nothing is queued or in hand.
 */
#include "engine/platform/background_writes.hpp"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/platform/files.hpp"

namespace engine::BackgroundWrites {
namespace {

struct Job {
    std::string path;
    std::string text;
    std::function<void(bool)> done;

    void Run() {
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        // A bare name such as "save.txt" has no folder to create. If the folder cannot be made,
        // the write is not tried and done receives false.
        const bool ok = (folder.empty() || Files::EnsureDirectory(folder.string())) && Files::WriteTextAtomic(path, text);
        if (done) done(ok);
    }
};

class Worker {
public:
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        // Loop returns only once the queue is empty, so this join waits for the remaining writes.
        if (thread_.joinable()) thread_.join();
    }

    // Takes the job only when it is queued.
    bool Queue(Job& job) {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { Loop(); });
            } catch (const std::system_error&) {
                // The job has not been moved from yet, so WriteAtomic can still run it itself.
                return false;
            }
        }
        jobs_.push_back(std::move(job));
        wake_.notify_all();
        return true;
    }

    void Finish() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }

private:
    void Loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // What was asked before the end is still written.
            if (jobs_.empty()) return;
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            // Covers the job that has left the queue but is not written yet; without it Finish
            // could return during the last write.
            busy_ = true;
            lock.unlock();
            job.Run();
            lock.lock();
            busy_ = false;
            if (jobs_.empty()) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}

}  // namespace

void WriteAtomic(std::string path, std::string text, std::function<void(bool ok)> done) {
    Job job{std::move(path), std::move(text), std::move(done)};
    if (!TheWorker().Queue(job)) job.Run();
}

void Finish() { TheWorker().Finish(); }

}  // namespace engine::BackgroundWrites
