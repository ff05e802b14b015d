#pragma once
// Every run is written down as it is played: the random source's place and the
// physics time left when it started, then each frame's time and input, a check of
// the heroine and the run's counts every second, and her place fifteen times a second.
// When it ends the replay is kept in the user data folder (replays/): as the last run,
// and for a stage also as that stage's best run when it scored higher than the kept
// one, whose places the ghost runs. Files are written whole to a temporary name and
// renamed, so a crash never leaves half a replay; a run too long for kMaxBytes is not
// kept. The last run can be watched again in the game: the same start, frame times
// and input, with the progress in a scratch layer that is dropped at the end.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "game/core/enums.hpp"

class RunReplays {
public:
    static constexpr size_t kMaxBytes = 1 << 20;
    static constexpr float kGhostSamplesPerSecond = 15;

    // Relative to the user data folder.
    static std::string LastRunFile();
    static std::string BestRunFile(EnvironmentType environment, int stageNumber);
    // The level files and catalogues a run depends on.
    static uint64_t ContentHash();
    // Starts hashing them beside the frames (the scene's start asks), so that the first
    // run's start need not read them; ContentHash takes that hash if the files are unchanged.
    static void HashContentAhead();

    // A kept replay as read back.
    struct Replay {
        std::map<std::string, std::string> header;
        struct Frame {
            float dt = 0;
            std::string input;
        };
        std::vector<Frame> frames;
        std::map<long long, uint64_t> checks;  // after frame N, the run's hash
        std::vector<engine::Vec2> ghost;       // the heroine's place, kGhostSamplesPerSecond
        int score = -1;
    };
    // nullopt (and why) when the file is missing, not a replay or damaged.
    static std::optional<Replay> Read(const std::string& path, std::string* why = nullptr);

    // The run controller's calls: before a run's level is built, and at its end.
    static void RunStarting();
    static void RunEnded();
    // A run left before its end (a restart from the pause screen, the scene closed).
    static void RunAbandoned();
    static bool recording();
    // The run that ended last was kept as the last run (not too long, not abandoned).
    static bool lastRunKept();

    // Plays the kept last run again: restart() starts it as the run controller
    // starts any run. False with a line for the player when it cannot be shown.
    static bool Watch(const std::string& path, const std::function<void()>& restart, std::string& why);
    // Stops watching (the player left, or the recording ended); told through
    // watchEnded with a line for the player when the replay went wrong.
    static void StopWatching(const std::string& why = {});
    static bool watching();
    static std::function<void(const std::string& why)> watchEnded;
    // The frame of the first failed check of the last watched run, if one failed.
    static std::optional<long long> lastMismatch();
    // Frames of the watched run played so far.
    static long long framesWatched();

    // The run's hash: the heroine's place and the run's counts.
    static uint64_t RunHash();
};
