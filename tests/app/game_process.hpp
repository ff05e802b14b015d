#pragma once
// The game binary run as a real child process: started with arguments, watched
// through a file it writes, signalled and waited for. The waits have generous
// bounds only so that a game that never stops fails the test instead of hanging it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "test_support.hpp"

namespace testing_support {

class GameProcess {
public:
    // stderr goes to errPath (empty: /dev/null); stdout to outPath likewise.
    // beforeExec runs in the child (limits, another user) just before the game starts.
    GameProcess(const std::vector<std::string>& args, const std::string& errPath = {},
                const std::string& outPath = {}, const std::function<void()>& beforeExec = {}) {
        pid_ = fork();
        if (pid_ == 0) {
            if (beforeExec) beforeExec();
            auto redirect = [](const std::string& path, int fd) {
                int f = open(path.empty() ? "/dev/null" : path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (f >= 0) dup2(f, fd);
            };
            redirect(outPath, 1);
            redirect(errPath, 2);
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::vector<std::string> words = GameArgv();
            words.insert(words.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (auto& w : words) argv.push_back(w.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~GameProcess() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return pid_ > 0; }
    bool exited() const { return exited_; }
    void Signal(int signal) const { kill(pid_, signal); }

    // Waits for the process to end; its exit code, or -1 for a signal death or a
    // process still running after the bound (then it is killed).
    int Wait(std::chrono::seconds bound = std::chrono::seconds(60)) {
        auto end = std::chrono::steady_clock::now() + bound;
        while (!Poll()) {
            if (std::chrono::steady_clock::now() > end) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }

    // Waits until the file holds the fragment; false if the process ended first
    // or the bound passed.
    bool WaitForText(const std::string& path, const std::string& fragment,
                     std::chrono::seconds bound = std::chrono::seconds(60)) {
        auto end = std::chrono::steady_clock::now() + bound;
        while (std::chrono::steady_clock::now() < end) {
            if (ReadFile(path).find(fragment) != std::string::npos) return true;
            if (Poll()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    bool Poll() {
        if (!exited_ && waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
        return exited_;
    }

    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = 0;
};

// What a run of the game printed and how it ended.
struct GameRun {
    int exitCode = -1;
    std::string out;
};

// Runs the game to its end through a pipe; its errors join what it prints when
// withErrors, else they are dropped.
inline GameRun RunGameCaptured(const std::string& args, bool withErrors) {
    std::string command = GameCommand() + " " + args + (withErrors ? " 2>&1" : " 2>/dev/null");
    GameRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.out.append(buffer.data(), n);
    int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// How often the fragment stands in the text.
inline int CountOf(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

}  // namespace testing_support
