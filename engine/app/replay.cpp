/*
 * Writes a run as text lines and plays them back through the app's three hooks. The recorder joins
 * each frame's time and input into one line, counts equal neighbours into an F line, and adds H
 * lines with transform hashes. The player expands the F lines into one record per frame, feeds
 * each record back and compares hashes once the frame's updates are done. Both sides number a
 * frame after finishing it, starting from 1. The hooks capture the recorder or player by pointer,
 * so it must outlive their use.
 */
#include "engine/app/replay.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"

namespace engine {

void AppendInputText(std::string& out) {
    // Written every frame of every run: no stream, nothing allocated once the text has room.
    auto put = [&out](char tag, long value) {
        // A 64-bit long needs at most 20 characters with its sign, so to_chars cannot run out of
        // room.
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        out += tag;
        out.append(digits, end);
    };
    // Most frames hold no key and no pad button: asked first, without a sweep.
    if (Input::AnyKeyHeldOrDown()) {
        for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
            auto key = static_cast<Key>(k);
            if (Input::GetKey(key)) put('k', k);
            else if (Input::GetKeyDown(key)) put('t', k);
        }
    }
    Vec2 m = Input::mousePosition();
    for (int b = 0; b < 3; ++b) {
        if (Input::GetMouseButton(static_cast<MouseButton>(b))) put('m', b);
    }
    if (m.x != 0 || m.y != 0) {
        // With keys 4 and 7 held and the mouse at (640, 360) the text is "k4k7@640,360".
        put('@', std::lround(m.x));
        put(',', std::lround(m.y));
    }
    if (Input::AnyPadButton()) {
        for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) {
            if (Input::GetPadButton(static_cast<PadButton>(b))) put('p', b);
        }
    }
}

std::string InputText() {
    std::string text;
    AppendInputText(text);
    return text;
}

// Sets the whole state, not a change to it: a key or button the text does not name is released.
void ApplyInput(const std::string& text) {
    std::vector<bool> keys(static_cast<size_t>(Key::Count)), taps(keys.size()), mouse(3),
        pad(static_cast<size_t>(PadButton::Count));
    Vec2 at;
    for (size_t i = 0; i < text.size();) {
        char c = text[i++];
        // Leaves i on the first character after the number, which is the next tag; without digits
        // the value is 0.
        auto number = [&] {
            long v = 0;
            bool negative = i < text.size() && text[i] == '-';
            if (negative) ++i;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') v = v * 10 + (text[i++] - '0');
            return negative ? -v : v;
        };
        long v = number();
        // Numbers out of range are dropped here and below, before they can index the vectors.
        if (c == 'k' && v > 0 && v < static_cast<long>(keys.size())) keys[v] = true;
        if (c == 't' && v > 0 && v < static_cast<long>(taps.size())) taps[v] = true;
        if (c == 'm' && v >= 0 && v < 3) mouse[v] = true;
        if (c == 'p' && v >= 0 && v < static_cast<long>(pad.size())) pad[v] = true;
        if (c == '@') {
            at.x = static_cast<float>(v);
            if (i < text.size() && text[i] == ',') ++i;
            at.y = static_cast<float>(number());
        }
    }
    for (size_t k = 1; k < keys.size(); ++k) {
        auto key = static_cast<Key>(k);
        if (taps[k] && !keys[k]) {
            // Press before release, so the key is not left held after the tap.
            Input::SetKey(key, true);
            Input::SetKey(key, false);
        } else {
            Input::SetKey(key, keys[k]);
        }
    }
    Input::SetMousePosition(at);
    for (int b = 0; b < 3; ++b) Input::SetMouseButton(static_cast<MouseButton>(b), mouse[b]);
    Input::SetPadStick({0, 0});
    for (size_t b = 0; b < pad.size(); ++b) Input::SetPadButton(static_cast<PadButton>(b), pad[b]);
}

namespace {
// Frame times in whole microseconds, so a written and a read time are the same float.
long long Micros(float dt) { return std::llround(static_cast<double>(dt) * 1e6); }
// 1/120 s is stored as 8333 and comes back as 0.008333.
float FromMicros(long long us) { return static_cast<float>(static_cast<double>(us) / 1e6); }
}  // namespace

// Passing one call's result as the next call's h gives the same hash as the joined bytes would;
// size 0 returns h unchanged.
uint64_t HashBytes(const void* data, size_t size, uint64_t h) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

uint64_t TransformHash() {
    uint64_t h = 1469598103934665603ull;
    for (Scene* scene : SceneManager::Instance().LoadedScenes()) {
        for (const auto& object : scene->objects()) {
            if (!object || object->IsDestroyed() || !object->activeInHierarchy()) continue;
            const Transform& t = object->transform();
            Vec3 p = t.position();
            Quat q = t.rotation();
            Vec3 s = t.localScale();
            // The floats are hashed by their bytes, so there is no tolerance: the smallest
            // difference in a value changes the input of the hash.
            const float values[] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z};
            h = HashBytes(values, sizeof values, h);
        }
    }
    return h;
}

bool ReplayRecorder::Open(const std::string& path, const std::string& header) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) return false;
    path_ = path;
    // ReplayPlayer::Open compares the first line exactly and takes one line as the header, so a
    // line break inside the header would break the layout.
    out_ << "cranky-replay 1\n" << header << "\n";
    out_.flush();
    return true;
}

void ReplayRecorder::Attach(App& app) {
    app.frameTimeHook = [this](float dt) {
        // Written as whole microseconds and played as such: the run uses that value.
        float used = FromMicros(Micros(dt));
        // Kept for inputHook, which App::Frame calls later in the same frame.
        pending_ = std::to_string(Micros(dt));
        return used;
    };
    app.inputHook = [this] {
        std::string line = pending_ + " " + InputText();
        if (line == last_) {
            ++repeats_;
        } else {
            // Must come before last_ changes, since it writes the old line with its count. Three
            // frames of "8333 k4" become "F 3 8333 k4".
            Flush();
            last_ = line;
            repeats_ = 1;
        }
    };
    app.updatesDoneHook = [this] {
        ++frame_;
        if (Time::time() + 1e-9 >= nextCheck_) {
            // At game time 3.2 the next check is due at 4, so seconds skipped by a long frame are
            // not made up.
            nextCheck_ = std::floor(Time::time()) + 1;
            // Puts the frames the hash covers above its H line. last_ stays, so an equal frame
            // afterwards counts from 1 again.
            Flush();
            out_ << "H " << frame_ << " " << TransformHash() << "\n";
            // A crash later still leaves everything up to this second on disk.
            out_.flush();
        }
    };
}

void ReplayRecorder::Flush() {
    if (repeats_ == 0) return;
    out_ << "F " << repeats_ << " " << last_ << "\n";
    repeats_ = 0;
}

void ReplayRecorder::Close() {
    if (!out_.is_open()) return;
    // Frames since the last written line exist only in memory until this point.
    Flush();
    out_.close();
}

bool ReplayPlayer::Open(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error_ = "cannot read " + path;
        return false;
    }
    std::string line;
    if (!std::getline(in, line) || line != "cranky-replay 1") {
        error_ = path + " is not a replay";
        return false;
    }
    std::getline(in, header_);
    while (std::getline(in, line)) {
        std::istringstream s(line);
        char kind = 0;
        s >> kind;
        if (kind == 'F') {
            long long count = 0, us = 0;
            s >> count >> us;
            std::string input;
            s >> std::ws;
            std::getline(s, input);
            // A frame without input has nothing after its time, so getline fails at the end of the
            // line; the eof test keeps that frame with an empty text.
            if (!s.eof() && s.fail()) continue;
            // The cap bounds the memory a huge count in the file could ask for.
            for (long long i = 0; i < count && frames_.size() < 100'000'000; ++i) frames_.push_back({FromMicros(us), input});
        } else if (kind == 'H') {
            long long frame = 0;
            uint64_t hash = 0;
            if (s >> frame >> hash) hashes_[frame] = hash;
        }
    }
    if (frames_.empty()) {
        error_ = path + " has no frames";
        return false;
    }
    return true;
}

void ReplayPlayer::Attach(App& app) {
    // index_ moves on only in updatesDoneHook, so the time and the input of a frame come from the
    // same record. Past the last record the measured time is passed through.
    app.frameTimeHook = [this](float dt) { return index_ < frames_.size() ? frames_[index_].dt : dt; };
    app.inputHook = [this] {
        if (index_ < frames_.size()) ApplyInput(frames_[index_].input);
    };
    app.updatesDoneHook = [this, &app] {
        // Raised first, so it equals the recorder's frame number: "H 120" is checked after the
        // record at index 119 has played.
        ++index_;
        long long frame = static_cast<long long>(index_);
        if (auto it = hashes_.find(frame); it != hashes_.end() && !mismatch_) {
            uint64_t now = TransformHash();
            if (now != it->second) {
                mismatch_ = frame;
                Log::Error("Replay:: the run differs from the recording at frame " + std::to_string(frame) +
                           " (game time " + std::to_string(Time::time()) + " s)");
                // App::Run tests the quit flag between frames, so the current frame still
                // completes. mismatch_ keeps the first differing frame and stops further
                // comparisons.
                app.Quit();
                return;
            }
            ++checksPassed_;
        }
        if (index_ >= frames_.size()) app.Quit();
    };
}

}  // namespace engine
