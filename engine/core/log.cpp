/*
 * Formats each log line once for stderr and once for an optional file, both under one mutex, then
 * passes the bare message to every registered sink after the mutex is released. The stream
 * settings and sinks sit in one shared state. RepeatedLine is a throttle in front of Log::Write,
 * and LogCapture is a sink that stores what it hears.
 */
#include "engine/core/log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool quiet = false;
    int nextSink = 1;
    std::map<int, Log::Sink> sinks;
};

// Built on first use, so a line logged from another static object's constructor already finds its
// mutex and sinks.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "[warn] ";
        case LogLevel::Error: return "[error] ";
        default: return "";
    }
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    std::map<int, Sink> sinks;
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        const char* prefix = Prefix(level);
        if (!s.quiet) {
            // The length is passed with %.*s because a string_view need not end in a zero byte.
            std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
        }
        if (s.file) {
            std::fprintf(s.file, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
            // Flushed per line, so a later crash does not lose lines still in the stdio buffer.
            std::fflush(s.file);
        }
        sinks = s.sinks;
    }
    // Sinks run outside the lock so that they may log themselves.
    for (auto& [id, sink] : sinks) sink(level, message);
}

namespace {
std::vector<RepeatedLine*>& RepeatedLines() {
    // Never destroyed, so a RepeatedLine with static lifetime can still take itself off the list
    // during exit.
    static auto* lines = new std::vector<RepeatedLine*>();
    return *lines;
}
}  // namespace

RepeatedLine::RepeatedLine() { RepeatedLines().push_back(this); }

RepeatedLine::~RepeatedLine() { std::erase(RepeatedLines(), this); }

void RepeatedLine::ForgetAll() {
    for (RepeatedLine* line : RepeatedLines()) {
        // Any non-empty text now differs from last_, so the next Write says it in full and also
        // puts nextTold_ back to 10.
        line->last_.clear();
        line->count_ = 0;
    }
}

void RepeatedLine::Write(LogLevel level, const std::string& message) {
    if (message != last_) {
        last_ = message;
        count_ = 1;
        nextTold_ = 10;
        Log::Write(level, message);
        return;
    }
    // The same text written 100 times gives three lines: the 1st, the 10th and the 100th. After
    // the 10th, nextTold_ goes from 10 to 100.
    if (++count_ == nextTold_) {
        Log::Write(level, message + " (" + std::to_string(count_) + " times so far)");
        nextTold_ *= 10;
    }
}

bool Log::OpenFile(const std::string& path, std::string* why) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The earlier file is closed before the new one is tried, so a failed open leaves no log file
    // at all.
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    // Without O_NONBLOCK a FIFO in the log's place would stop the start in open().
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        // ENXIO is what a write-only, non-blocking open gives for a FIFO that nobody reads.
        if (why) *why = errno == ENXIO ? "it is not a regular file" : std::strerror(errno);
        return false;
    }
    struct stat info {};
    // A FIFO with a reader, or a device, does open, so the type is checked on the descriptor
    // itself.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        if (why) *why = "it is not a regular file";
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On success the stream owns the descriptor and fclose closes it; on failure it is still ours
    // to close.
    s.file = ::fdopen(fd, "a");
    if (!s.file) {
        ::close(fd);
        if (why) *why = std::strerror(errno);
    }
    return s.file != nullptr;
}

void Log::CloseFile() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::SetQuiet(bool quiet) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.quiet = quiet;
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Ids are not reused, so removing an old id twice cannot hit a newer sink.
    int id = s.nextSink++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

LogCapture::LogCapture() {
    // The sink holds this, which is why a capture cannot be copied and must remove its sink on
    // destruction. Stored lines lack the level prefix.
    sinkId_ = Log::AddSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (const auto& line : lines_) {
        if (line.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace engine
