#pragma once
// A run written down and played again frame for frame: a header (the options and
// seed that start the run, a hash of the content), each frame's time and input
// (keys, mouse, pad; repeated frames counted once), and every second of game time a
// hash of every transform. Playing back feeds the same frame times and input and
// compares the hashes: the first difference stops the game with a line naming the frame.
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class App;

// A hash of the position, rotation and scale of every active object of the loaded
// scenes, in their order.
uint64_t TransformHash();
// FNV-1a of the bytes, continuing from seed.
uint64_t HashBytes(const void* data, size_t size, uint64_t seed = 1469598103934665603ull);

// The input of this frame as one short text (held keys, keys tapped within the
// frame, the mouse, the pad's held buttons), and setting it as the frame's input.
std::string InputText();
void AppendInputText(std::string& out);
void ApplyInput(const std::string& text);

class ReplayRecorder {
public:
    // Starts writing; the header is free text of one line (the game's options).
    bool Open(const std::string& path, const std::string& header);
    // Hooks into the app: frame times, the input after the events, hashes.
    void Attach(App& app);
    void Close();
    const std::string& path() const { return path_; }

private:
    void Frame(float dt);
    void Flush();
    std::ofstream out_;
    std::string path_;
    std::string pending_, last_;
    long long repeats_ = 0;
    long long frame_ = 0;
    double nextCheck_ = 1;
};

class ReplayPlayer {
public:
    // Reads the file; false (with error()) when it cannot be read.
    bool Open(const std::string& path);
    const std::string& header() const { return header_; }
    const std::string& error() const { return error_; }
    void Attach(App& app);
    // Set when a hash differed: the frame, and the line that says so.
    std::optional<long long> mismatchFrame() const { return mismatch_; }
    bool finished() const { return index_ >= frames_.size(); }
    size_t frameCount() const { return frames_.size(); }
    size_t checksPassed() const { return checksPassed_; }

private:
    struct FrameRecord {
        float dt = 0;
        std::string input;
    };
    std::string header_, error_;
    std::vector<FrameRecord> frames_;
    std::map<long long, uint64_t> hashes_;
    size_t index_ = 0;
    size_t checksPassed_ = 0;
    std::optional<long long> mismatch_;
};

}  // namespace engine
