#pragma once
// Log lines go to stderr and, once a data folder is known, to a log file in it.
// Game code writes them in the form "ClassName:: what happened".
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Opens (appends to) the log file; earlier lines stay on stderr only. Only a
    // regular file is taken; otherwise false, and why says so.
    static bool OpenFile(const std::string& path, std::string* why = nullptr);
    static void CloseFile();
    // Quiet keeps lines off stderr (tests); the file and the sinks still get them.
    static void SetQuiet(bool quiet);

    // Extra receivers of every line; tests use them to assert on the log.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// A line that can recur every frame (a level that cannot be built): said the
// first time, then counted, the count told at 10, 100, 1000 ... times; a new text
// is said at once.
class RepeatedLine {
public:
    RepeatedLine();
    ~RepeatedLine();
    RepeatedLine(const RepeatedLine&) = delete;
    RepeatedLine& operator=(const RepeatedLine&) = delete;
    void Write(LogLevel level, const std::string& message);
    long long count() const { return count_; }
    // Every repeated line is said again next time (tests: a new situation).
    static void ForgetAll();

private:
    std::string last_;
    long long count_ = 0;
    long long nextTold_ = 10;
};

// Collects log lines while alive; a test's view of the log.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    int sinkId_;
    std::vector<std::string> lines_;
};

}  // namespace engine
