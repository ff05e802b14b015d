/*
 * A run is kept as the state it started from plus the frame time and input of each frame, and is
 * shown again by restoring that state and feeding the same frames to the game. RunStarting writes
 * the header and listens to two app events: one takes the frame's input, the other counts the
 * finished frame, samples the heroine's path and adds a hash about once a second. RunEnded turns
 * this into a file. Watch reads and checks such a file, restores the start, restarts the run and
 * listens to the same two events, stopping if a hash differs. Recording and watching exclude each
 * other.
 */
#include "game/gameplay/run_replays.hpp"

#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <future>
#include <iterator>
#include <sstream>

#include "engine/app/app.hpp"
#include "engine/app/replay.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/background_writes.hpp"
#include "engine/platform/file_watch.hpp"
#include "engine/platform/files.hpp"
#include "engine/storage/settings.hpp"
#include "game/core/temp_data.hpp"
#include "game/gameplay/player.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/save_data.hpp"

namespace {

// Read refuses a file whose first line is not exactly this text, so changing it turns away the
// replays already kept.
constexpr const char* kMagic = "cranky-run-replay 1";
// Limits the frames after repeats are unfolded: a few bytes of text can ask for a huge count.
constexpr size_t kMaxFrames = 50'000'000;

// Eight lower-case digits; by hand, as the recorder writes one every frame.
void AppendHex(std::string& out, uint32_t v) {
    char text[8];
    // Filled from the right, four bits at a time, so leading zeros are kept: 0x1a3 becomes
    // 000001a3. Read and RestoreCarryOver insist on eight digits.
    for (int i = 7; i >= 0; --i, v >>= 4) text[i] = "0123456789abcdef"[v & 0xf];
    out.append(text, sizeof text);
}

std::string Hex(uint32_t v) {
    std::string text;
    AppendHex(text, v);
    return text;
}

const char* CharacterName() { return TempData::currentCharacter ? TempData::currentCharacter->name.c_str() : "-"; }
const char* PetName() { return TempData::currentPet ? TempData::currentPet->name.c_str() : "-"; }

// Names never hold blanks in the header.
std::string Word(std::string text) {
    // The header is split at blanks and then at the first equals sign, so neither may stay in a
    // name. Watch passes the current names through here too before comparing, which keeps both
    // sides alike.
    for (char& c : text) {
        if (c == ' ' || c == '\n' || c == '=') c = '_';
    }
    return text.empty() ? "-" : text;
}

// The run's values that a run's start does not reset, which the rest of its first
// frame may still read: a run played again starts with them as they were.
std::vector<float*> CarriedOver() {
    // The order is part of the file format: CarryOver writes by position and RestoreCarryOver
    // reads by position. Moving an entry would put old values into the wrong fields.
    return {&TempData::deltaTime,           &TempData::playerStep,           &TempData::playerStepVec3.x,
            &TempData::playerStepVec3.y,    &TempData::playerStepVec3.z,     &TempData::tileTimer,
            &TempData::playerCurrentPosition.x, &TempData::playerCurrentPosition.y, &TempData::playerCurrentPosition.z,
            &TempData::currentPetPosition.x, &TempData::currentPetPosition.y, &TempData::currentPetPosition.z,
            &TempData::currentPlayerEnergy};
}

std::string CarryOver() {
    std::string text;
    // The bits are written, not a decimal number, so the value comes back exactly: 1.0 is
    // 3f800000.
    for (float* value : CarriedOver()) text += (text.empty() ? "" : ",") + Hex(std::bit_cast<uint32_t>(*value));
    return text + (TempData::bonusTimeActive ? ",1" : ",0");
}

// With apply false the text is only checked. With apply true values are stored as they are read,
// so a damaged text would leave some of them changed; Watch therefore makes a checking pass first.
bool RestoreCarryOver(const std::string& text, bool apply) {
    auto values = CarriedOver();
    std::istringstream in(text);
    std::string part;
    size_t i = 0;
    while (std::getline(in, part, ',')) {
        if (i < values.size()) {
            if (part.size() != 8) return false;
            uint32_t bits = 0;
            try {
                bits = static_cast<uint32_t>(std::stoul(part, nullptr, 16));
            } catch (...) {
                return false;
            }
            if (apply) *values[i] = std::bit_cast<float>(bits);
        } else if (i == values.size()) {
            if (part != "0" && part != "1") return false;
            if (apply) TempData::bonusTimeActive = part == "1";
        }
        ++i;
    }
    // Thirteen floats and the bonus flag make fourteen parts; one too few or one too many fails.
    return i == values.size() + 1;
}

Player* Heroine() {
    // Null when there is no controller or no current character; the callers then leave out her
    // position.
    auto* controller = PlayerController::Instance();
    return controller ? controller->currentCharacter : nullptr;
}

constexpr size_t kBodyRoom = 64 * 1024;
constexpr size_t kGhostRoom = 1024;

// A run being recorded. The header is fixed at the start, while the body grows by lines: F for
// repeated frames, G for path samples and H for a hash. The newest frames wait in last and
// repeats, and the newest samples in ghost, until they are flushed.
struct Recording {
    engine::App* app = nullptr;
    engine::Event<>::Token inputToken = 0, doneToken = 0;
    bool started = false;  // from the frame after the run's start
    bool tooLong = false;
    std::string header;
    std::string body;
    std::string pending, last;
    long long repeats = 0;
    long long frame = 0;
    double runTime = 0;
    double nextCheck = 1;
    long long ghostSamples = 0;
    long ghostX = 0, ghostY = 0;  // the last sample, in hundredths
    std::string ghost;            // this second's samples

    // Writes the waiting frames as one line of count and text. After it last still holds the old
    // text, so an equal frame coming next simply starts counting from zero again.
    void Flush() {
        if (repeats == 0) return;
        // Appended piece by piece: no temporary text each second.
        body += "F ";
        body += std::to_string(repeats);
        body += ' ';
        body += last;
        body += '\n';
        repeats = 0;
    }
    void FlushGhost() {
        if (ghost.empty()) return;
        // The waiting frames go out first, so the lines keep the order of the run.
        Flush();
        body += 'G';
        body += ghost;
        body += '\n';
        ghost.clear();
    }
};

// A replay being shown, together with what StopWatching needs to put the game back as it was
// before.
struct Watching {
    engine::App* app = nullptr;
    engine::Event<>::Token inputToken = 0, doneToken = 0;
    RunReplays::Replay replay;
    size_t index = 0;
    double runTime = 0;
    // What was held as the recording started: the first frame's presses and releases
    // are told against it.
    std::string heldAtStart;
    std::string carry;
    bool first = true;  // no frame of it has begun yet (it starts within one)
    engine::Input::Held held;
    engine::Random::State randomBefore;
    // The ended run as the summary showed it.
    int score = 0, coins = 0, gummies = 0, frenzy = 0, tiles = 0;
    float energy = 0;
};

// Whether the optional holds a value is the whole state: recording() and watching() ask nothing
// else.
std::optional<Recording>& Rec() {
    static std::optional<Recording> r;
    return r;
}
std::optional<Watching>& Playing() {
    static std::optional<Watching> w;
    return w;
}
// Kept apart from Watching, so that it can still be asked for after the watch has stopped.
std::optional<long long>& Mismatch() {
    static std::optional<long long> m;
    return m;
}
// Cleared by the writer's thread when the last run's file could not be written.
std::atomic<bool>& LastKept() {
    static std::atomic<bool> kept = false;
    return kept;
}
long long& Watched() {
    static long long n = 0;
    return n;
}

void Unsubscribe(engine::App* app, engine::Event<>::Token input, engine::Event<>::Token done) {
    // An app already gone took its listeners with it.
    if (!app || engine::App::Current() != app) return;
    app->inputRead.Unsubscribe(input);
    app->updatesDone.Unsubscribe(done);
}

void OnRecordedInput() {
    auto& r = *Rec();
    // The run starts in the middle of a frame. The finish of that frame is not counted; the first
    // input read after it opens frame one.
    r.started = true;
    r.pending.clear();
    AppendHex(r.pending, std::bit_cast<uint32_t>(engine::Time::unscaledDeltaTime()));
    r.pending += ' ';
    engine::AppendInputText(r.pending);
    // Equal frames only raise the count. Sixty frames of 1/60 s with the same input become one
    // line starting "F 60 3c888889".
    if (r.pending == r.last) {
        ++r.repeats;
    } else {
        r.Flush();
        r.last = r.pending;
        r.repeats = 1;
    }
}

void OnRecordedFrameDone() {
    auto& r = *Rec();
    if (!r.started || r.tooLong) return;
    ++r.frame;
    double before = r.runTime;
    // Checks and samples go by the scaled time, while the F lines hold the unscaled one.
    r.runTime += engine::Time::deltaTime();
    if (Player* heroine = Heroine()) {
        // The ghost's samples, the first one at the start.
        if (r.ghostSamples == 0 || std::floor(r.runTime * RunReplays::kGhostSamplesPerSecond) >
                                       std::floor(before * RunReplays::kGhostSamplesPerSecond)) {
            // Hundredths of a unit, each sample from the one before: a few bytes each.
            engine::Vec3 p = heroine->transform().position();
            // The position is rounded first and the difference taken from the rounded one, so
            // errors do not add up: x of 1.234 and then 1.268 gives 123 and 127, written as 123
            // and 4. The first sample is told from zero.
            long x = std::lround(p.x * 100), y = std::lround(p.y * 100);
            r.ghost += ' ';
            r.ghost += std::to_string(x - r.ghostX);
            r.ghost += ',';
            r.ghost += std::to_string(y - r.ghostY);
            r.ghostX = x;
            r.ghostY = y;
            ++r.ghostSamples;
        }
    }
    // The small allowance catches a sum of frame times that ends just below a whole second.
    if (r.runTime + 1e-9 >= r.nextCheck) {
        // Counted from the time reached, not from the last check: a long frame ending at 3.4 s
        // gives one hash and sets the next for 4 s.
        r.nextCheck = std::floor(r.runTime) + 1;
        // Samples and frames are flushed before the hash, so an H line stands behind the frames it
        // speaks of.
        r.FlushGhost();
        r.Flush();
        r.body += "H ";
        r.body += std::to_string(r.frame);
        r.body += ' ';
        // Twenty digits may not fit a short string's room: written in place.
        char hash[24];
        auto written = std::to_chars(hash, hash + sizeof hash, RunReplays::RunHash());
        r.body.append(hash, written.ptr);
        r.body += '\n';
    }
    // RunEnded drops a run marked here altogether, since a replay cut short would not show its
    // end.
    if (r.body.size() > RunReplays::kMaxBytes) {
        r.tooLong = true;
        engine::Log::Warning("RunReplays:: this run is too long to keep its replay");
    }
}

// Written beside the frames: the death frame would otherwise wait on the disk.
void KeepFile(const std::string& relative, std::string text, bool lastRun) {
    // Set before the write is asked for, because the callback may clear it from another thread at
    // any moment after. True thus means asked for and not failed so far.
    if (lastRun) LastKept() = true;
    engine::BackgroundWrites::WriteAtomic(engine::Files::UserDataPath(relative), std::move(text),
                                          [relative, lastRun](bool ok) {
                                              if (ok) return;
                                              engine::Log::Warning("RunReplays:: cannot write " + relative);
                                              if (lastRun) LastKept() = false;
                                          });
}

// A crash between writing and renaming leaves a temporary file: it is never read,
// and goes the next time a replay is kept.
void RemoveLeftovers() {
    std::error_code ec;
    std::filesystem::path folder = engine::Files::UserDataPath("replays");
    // The error code forms do not throw on a missing folder; the loop just ends, as on the first
    // run ever.
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() == ".tmp") std::filesystem::remove(it->path(), ec);
    }
}

void OnWatchedInput() {
    auto& w = *Playing();
    // The live input is read first: Escape, the pad's B or Back, or a click leaves.
    bool leave = engine::Input::GetKeyDown(engine::Key::Escape) ||
                 engine::Input::GetPadButtonDown(engine::PadButton::B) ||
                 engine::Input::GetPadButtonDown(engine::PadButton::Back) ||
                 engine::Input::GetMouseButtonDown(engine::MouseButton::Left);
    // On the first watched frame the keys held when the recording began are applied to an empty
    // state, which gives the snapshot that the first recorded input is compared with.
    if (w.first) {
        w.first = false;
        engine::Input::RestoreHeld({});
        engine::ApplyInput(w.heldAtStart);
        w.held = engine::Input::HeldNow();
    }
    // Puts the replay's own held keys in place of the live ones, so presses and releases come from
    // the recording and not from what the viewer holds.
    engine::Input::RestoreHeld(w.held);
    if (leave) {
        RunReplays::StopWatching();
        // StopWatching has emptied Playing(), so w no longer refers to anything and must not be
        // touched.
        return;
    }
    if (w.index < w.replay.frames.size()) engine::ApplyInput(w.replay.frames[w.index].input);
    // Kept for the next frame, when the live input will have overwritten it.
    w.held = engine::Input::HeldNow();
}

void OnWatchedFrameDone() {
    auto& w = *Playing();
    if (w.first) return;  // the rest of the frame it started in
    // Raised before the check, to match the recorder, which counts a frame and then writes its
    // number: a hash marked 60 is compared once frames[59] has been played.
    ++w.index;
    w.runTime += engine::Time::deltaTime();
    Watched() = static_cast<long long>(w.index);
    auto frame = static_cast<long long>(w.index);
    // The hash is computed only on frames that have a recorded one.
    if (auto it = w.replay.checks.find(frame); it != w.replay.checks.end() && it->second != RunReplays::RunHash()) {
        Mismatch() = frame;
        engine::Log::Error("RunReplays:: the watched run differs from its recording at frame " + std::to_string(frame));
        RunReplays::StopWatching("The replay went another way than the run after " +
                                 std::to_string(static_cast<int>(w.runTime)) + " s, so it was stopped.");
        return;
    }
    if (w.index >= w.replay.frames.size()) RunReplays::StopWatching();
}

}  // namespace

// Called last by StopWatching. The text is empty when the replay reached its end or the viewer
// left, and holds the reason when it went astray.
std::function<void(const std::string&)> RunReplays::watchEnded;

std::string RunReplays::LastRunFile() { return "replays/last.replay"; }

std::string RunReplays::BestRunFile(EnvironmentType environment, int stageNumber) {
    // Stages are numbered from zero inside the game and from one in the file name: stage 0 ends in
    // _1.replay.
    return "replays/" + EnumName(environment) + "_" + std::to_string(stageNumber + 1) + ".replay";
}

namespace {

// Both the names and their order go into the hash, so a change to this list makes earlier replays
// count as recorded with other content.
constexpr const char* kContentFiles[] = {"LevelData_Tiles.json", "LevelData_Segments.json", "catalogue.json",
                                         "templates.json"};

struct ContentSeen {
    std::string path;
    engine::FileWatch::Stamp stamp;
    // Path and stamp are compared together, which lets ContentHash compare whole lists at once.
    bool operator==(const ContentSeen&) const = default;
};

struct HashedContent {
    std::vector<ContentSeen> files;
    uint64_t hash = 0;
};

// The content folder is read on the main thread only: the paths are made there.
std::vector<std::string> ContentPaths() {
    std::vector<std::string> paths;
    paths.reserve(std::size(kContentFiles));
    for (const char* file : kContentFiles) paths.push_back(engine::Files::ContentPath(file));
    return paths;
}

std::vector<ContentSeen> StampsOf(std::vector<std::string> paths) {
    std::vector<ContentSeen> now;
    now.reserve(paths.size());
    for (std::string& path : paths) {
        engine::FileWatch::Stamp stamp = engine::FileWatch::StampOf(path);
        now.push_back({std::move(path), stamp});
    }
    return now;
}

// Stamped before they are read: an edit meanwhile shows as a newer stamp next time.
HashedContent HashContent(std::vector<ContentSeen> now) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < std::size(kContentFiles); ++i) {
        const char* file = kContentFiles[i];
        auto text = engine::Files::ReadText(now[i].path);
        // An unreadable file is hashed as a fixed word instead of being skipped, so the result
        // changes once it can be read.
        std::string data = text ? *text : std::string("missing");
        // The hash is chained: each call starts from the result of the one before, so the order of
        // the files matters.
        h = engine::HashBytes(file, std::char_traits<char>::length(file), h);
        h = engine::HashBytes(data.data(), data.size(), h);
    }
    return {std::move(now), h};
}

HashedContent& KnownContent() {
    static HashedContent known;
    return known;
}

std::future<HashedContent>& ContentAhead() {
    static std::future<HashedContent> ahead;
    return ahead;
}

}  // namespace

void RunReplays::HashContentAhead() {
    // A result not yet fetched is kept, and no second thread is started.
    if (ContentAhead().valid()) return;
    try {
        // The capture is evaluated on the calling thread, so only stamping, reading and hashing
        // happen on the new one.
        ContentAhead() = std::async(std::launch::async,
                                    [paths = ContentPaths()]() mutable { return HashContent(StampsOf(std::move(paths))); });
    } catch (const std::system_error&) {
        // No thread to spare: the first run's start hashes them.
    }
}

uint64_t RunReplays::ContentHash() {
    // Reading and hashing the level files took longer than a frame at every run start:
    // they are hashed again only when one's size or time changed, as the files watcher sees it.
    HashedContent& known = KnownContent();
    // Waits if the thread is still at work. Fetching leaves the future invalid, so this happens
    // once for each hashing ahead.
    if (ContentAhead().valid()) known = ContentAhead().get();
    // The stamps are taken afresh even after hashing ahead, so an edit made since then is noticed
    // and the files are hashed again.
    std::vector<ContentSeen> now = StampsOf(ContentPaths());
    if (!known.files.empty() && now == known.files) return known.hash;
    known = HashContent(std::move(now));
    return known.hash;
}

// Sums up the run at the end of a frame for recorder and watcher alike. The floats go in by their
// bits, so the smallest drift in her position or energy gives another hash. Changing what goes in
// here makes the checks of existing replays fail.
uint64_t RunReplays::RunHash() {
    uint64_t h = 1469598103934665603ull;
    if (Player* heroine = Heroine()) {
        engine::Vec3 p = heroine->transform().position();
        engine::Quat q = heroine->transform().rotation();
        const float values[] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
        h = engine::HashBytes(values, sizeof values, h);
    }
    const int counts[] = {TempData::ScoreThisRun(), TempData::CoinsThisRun(), TempData::GummiesCollectedThisRun(),
                          TempData::tilesPassed, static_cast<int>(TempData::CurrentPlayerState)};
    h = engine::HashBytes(counts, sizeof counts, h);
    return engine::HashBytes(&TempData::currentPlayerEnergy, sizeof TempData::currentPlayerEnergy, h);
}

bool RunReplays::recording() { return Rec().has_value(); }
bool RunReplays::lastRunKept() { return LastKept(); }
bool RunReplays::watching() { return Playing().has_value(); }
std::optional<long long> RunReplays::lastMismatch() { return Mismatch(); }
long long RunReplays::framesWatched() { return Watched(); }

void RunReplays::RunStarting() {
    // Watch restarts the run with Playing() already set, so the run being shown is not recorded
    // over the real one.
    if (watching()) return;
    // A run restarted before its end leaves a recording behind, which is dropped with its
    // listeners.
    RunAbandoned();
    LastKept() = false;
    engine::App* app = engine::App::Current();
    if (!app) return;
    Recording r;
    r.app = app;
    // Seed and number of draws together place the shared generator; Watch restores both before it
    // restarts the run.
    auto random = engine::Random::Shared().state();
    engine::Vec2 screen = app->renderer().OutputSize();
    std::ostringstream header;
    // Written as blank-separated words of key and value, the form Read splits again. RunEnded adds
    // the names and the score, which are settled only later.
    header << "content=" << ContentHash() << " mode=" << EnumName(TempData::CurrentGameMode)
 << " env=" << EnumName(TempData::currentEnvironment) << " stage=" << TempData::currentStageNumber
           << " random=" << random.seed << ":" << random.draws
           << " physics=" << Hex(std::bit_cast<uint32_t>(app->physicsAccumulator()))
           << " frame=" << Hex(std::bit_cast<uint32_t>(engine::Time::unscaledDeltaTime()))
 << " carry=" << CarryOver()
           << " held=" << (engine::InputText().empty() ? "-" : engine::InputText())
           << " size=" << std::lround(screen.x) << "x" << std::lround(screen.y);
    r.header = header.str();
    // Room for several minutes of record from the start: a growing record would
    // allocate now and then in the middle of the run.
    r.body.reserve(kBodyRoom);
    r.ghost.reserve(kGhostRoom);
    // Moved into place before subscribing, since the handlers reach the recording through Rec().
    Rec() = std::move(r);
    Rec()->inputToken = app->inputRead.Subscribe(OnRecordedInput);
    Rec()->doneToken = app->updatesDone.Subscribe(OnRecordedFrameDone);
}

// Ends a recording without writing anything; does nothing when there is none.
void RunReplays::RunAbandoned() {
    if (!Rec()) return;
    Unsubscribe(Rec()->app, Rec()->inputToken, Rec()->doneToken);
    Rec().reset();
}

void RunReplays::RunEnded() {
    if (!Rec() || watching()) return;
    // Taken out first, so recording() is already false while the file is put together.
    Recording r = std::move(*Rec());
    Rec().reset();
    Unsubscribe(r.app, r.inputToken, r.doneToken);
    // A run that ended within the frame it began in has no frames, and Read would refuse such a
    // file.
    if (r.tooLong || !r.started) return;
    // The last part of a second goes out here without a hash behind it.
    r.FlushGhost();
    r.Flush();
    int score = TempData::ScoreThisRun();
    // The heroine and her pet as the run had them (the run's start chooses the pet).
    std::string text = std::string(kMagic) + "\n" + r.header + " character=" + Word(CharacterName()) +
                       " pet=" + Word(PetName()) + " score=" + std::to_string(score) + "\n" + r.body;
    // The last run's writes are long done by now; the leftovers and the kept best are
    // looked at before this run's are asked for.
    engine::BackgroundWrites::Finish();
    RemoveLeftovers();
    std::optional<std::string> best;
    // Only stages have a best replay, one for each environment and stage.
    if (TempData::CurrentGameMode == GameMode::Stages) {
        best = BestRunFile(TempData::currentEnvironment, TempData::currentStageNumber);
        auto kept = Read(engine::Files::UserDataPath(*best));
        // An equal score keeps the older replay: 500 against a kept 500 writes nothing. A missing
        // or damaged file does not count, so the new run takes its place.
        if (kept && score <= kept->score) best.reset();
    }
    // The best gets a copy and must come first, because the next call moves the text away.
    if (best) KeepFile(*best, text, false);
    KeepFile(LastRunFile(), std::move(text), true);
}

std::optional<RunReplays::Replay> RunReplays::Read(const std::string& path, std::string* why) {
    auto fail = [why](const std::string& text) -> std::optional<Replay> {
        if (why) *why = text;
        return std::nullopt;
    };
    // The file may have been asked for only a moment ago; waiting here keeps a half-finished write
    // from being taken for a missing replay.
    engine::BackgroundWrites::Finish();
    auto text = engine::Files::ReadText(path);
    if (!text) return fail("there is no replay " + path);
    // The recorder's limit covers the body up to its last check; twice that leaves room for the
    // header and the final flush.
    if (text->size() > 2 * kMaxBytes) return fail(path + " is too large to be a replay");
    std::istringstream in(*text);
    std::string line;
    if (!std::getline(in, line) || line != kMagic) return fail(path + " is not a replay");
    Replay replay;
    if (!std::getline(in, line)) return fail(path + " has no header");
    long ghostX = 0, ghostY = 0;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
        auto eq = word.find('=');
        // Split at the first equals sign. Words without one are ignored, and a repeated key keeps
        // its last value.
        if (eq != std::string::npos) replay.header[word.substr(0, eq)] = word.substr(eq + 1);
    }
    try {
        // Both a missing score and one that is no number throw, and end in the same refusal.
        replay.score = std::stoi(replay.header.at("score"));
    } catch (...) {
        return fail(path + " has a damaged header");
    }
    while (std::getline(in, line)) {
        std::istringstream s(line);
        // An empty line leaves this at 0 and so counts as damaged.
        char kind = 0;
        s >> kind;
        if (kind == 'F') {
            long long count = 0;
            std::string bits;
            if (!(s >> count >> bits) || count <= 0 || bits.size() != 8) return fail(path + " is damaged");
            std::string input;
            // The rest of the line is the input, blanks included. When nothing follows the bits
            // the read fails and the input stays empty, which is a valid frame.
            std::getline(s >> std::ws, input);
            uint32_t value = 0;
            try {
                value = static_cast<uint32_t>(std::stoul(bits, nullptr, 16));
            } catch (...) {
                return fail(path + " is damaged");
            }
            // Compared with the room left instead of adding first, so a huge count cannot
            // overflow: with 49,999,990 frames read, a count of 20 exceeds the 10 left and is
            // refused.
            if (static_cast<size_t>(count) > kMaxFrames - replay.frames.size()) return fail(path + " is too long");
            // Repeats are unfolded so that playback can use the frame number as an index.
            replay.frames.insert(replay.frames.end(), static_cast<size_t>(count), {std::bit_cast<float>(value), input});
        } else if (kind == 'H') {
            long long frame = 0;
            uint64_t hash = 0;
            if (!(s >> frame >> hash)) return fail(path + " is damaged");
            replay.checks[frame] = hash;
        } else if (kind == 'G') {
            long dx = 0, dy = 0;
            char comma = 0;
            while (s >> dx >> comma >> dy) {
                if (comma != ',') return fail(path + " is damaged");
                // Adds the differences up again: 123 and then 4 gives 1.23 and 1.27.
                ghostX += dx;
                ghostY += dy;
                replay.ghost.push_back({static_cast<float>(ghostX) / 100.0f, static_cast<float>(ghostY) / 100.0f});
            }
            // Stopping before the end of the line means something there could not be read as a
            // pair.
            if (!s.eof()) return fail(path + " is damaged");
        } else {
            return fail(path + " is damaged");
        }
    }
    if (replay.frames.empty()) return fail(path + " has no frames");
    return replay;
}

bool RunReplays::Watch(const std::string& path, const std::function<void()>& restart, std::string& why) {
    engine::App* app = engine::App::Current();
    // Here why is left as the caller had it; the later refusals fill it in.
    if (watching() || !app) return false;
    std::string problem;
    auto replay = Read(path, &problem);
    if (!replay) {
        // The log gets the exact problem, the player a general sentence.
        engine::Log::Warning("RunReplays:: " + problem);
        why = "There is no replay of the last run to watch.";
        return false;
    }
    auto& h = replay->header;
    // Looking up a missing key gives an empty text, so an incomplete header fails the comparison
    // instead of throwing.
    if (h["content"] != std::to_string(ContentHash())) {
        why = "This replay was recorded with other levels (the game's content changed since), so it cannot be shown.";
        return false;
    }
    // The replay does not choose level or character: restart() is expected to bring back the
    // current ones, so they must be those of the recording.
    if (h["mode"] != EnumName(TempData::CurrentGameMode) || h["env"] != EnumName(TempData::currentEnvironment) ||
        h["stage"] != std::to_string(TempData::currentStageNumber) || h["character"] != Word(CharacterName()) ||
        h["pet"] != Word(PetName())) {
        why = "This replay is of another run than the one just played.";
        return false;
    }
    engine::Random::State start;
    float physics = 0, frame = 0;
    try {
        auto colon = h.at("random").find(':');
        start.seed = std::stoull(h.at("random").substr(0, colon));
        start.draws = std::stoull(h.at("random").substr(colon + 1));
        physics = std::bit_cast<float>(static_cast<uint32_t>(std::stoul(h.at("physics"), nullptr, 16)));
        frame = std::bit_cast<float>(static_cast<uint32_t>(std::stoul(h.at("frame"), nullptr, 16)));
        // Checked before anything in the game changes; the throw leads a bad text into the same
        // refusal as a bad number.
        if (!RestoreCarryOver(h.at("carry"), /*apply=*/false)) throw std::invalid_argument("carry");
    } catch (...) {
        why = "The replay of the last run is damaged.";
        return false;
    }
    RunAbandoned();
    Watching w;
    w.app = app;
    w.heldAtStart = h["held"] == "-" ? "" : h["held"];
    w.carry = h["carry"];
    w.replay = std::move(*replay);
    // From here the present state is noted down for StopWatching, before the restore and the
    // restart below overwrite it.
    w.randomBefore = engine::Random::Shared().state();
    w.score = TempData::ScoreThisRun();
    w.coins = TempData::CoinsThisRun();
    w.gummies = TempData::GummiesCollectedThisRun();
    w.frenzy = TempData::GummiesForFrenzy();
    w.tiles = TempData::tilesPassed;
    w.energy = TempData::currentPlayerEnergy;
    Mismatch().reset();
    Watched() = 0;
    // Must be set before restart(), because RunStarting looks at watching() to decide whether to
    // record.
    Playing() = std::move(w);
    // Whatever the watched run earns or changes is dropped when it ends.
    engine::Settings::BeginScratch();
    engine::Random::Shared().Restore(start);
    app->SetPhysicsAccumulator(physics);
    engine::Time::SetRestOfFrame(frame);
    RestoreCarryOver(Playing()->carry, true);
    engine::Log::Info("RunReplays:: watching " + path + " (" + std::to_string(Playing()->replay.frames.size()) +
                      " frames)");
    restart();
    // Asked again before the reference is taken, as Playing() may be empty by now.
    if (!watching()) return true;  // the restart stopped it (no level)
    auto& watch = *Playing();
    // Gives the game the recorded frame time in place of the measured one. It looks Playing() up
    // anew on each call and falls back to the real time once the frames are used up.
    app->playbackFrameTime = [](float dt) {
        auto& now = *Playing();
        return now.index < now.replay.frames.size() ? now.replay.frames[now.index].dt : dt;
    };
    // Subscribed after the restart, so the rest of the current frame runs outside the replay; the
    // first flag makes its finish count for nothing.
    watch.inputToken = app->inputRead.Subscribe(OnWatchedInput);
    watch.doneToken = app->updatesDone.Subscribe(OnWatchedFrameDone);
    return true;
}

void RunReplays::StopWatching(const std::string& why) {
    if (!Playing()) return;
    // Taken out and cleared first, so watching() is false for what follows and a second call
    // returns at once.
    Watching w = std::move(*Playing());
    Playing().reset();
    Unsubscribe(w.app, w.inputToken, w.doneToken);
    if (engine::App::Current() == w.app && w.app) w.app->playbackFrameTime = nullptr;
    engine::Settings::EndScratch();
    SaveData::ResetKWSaveClasses();
    engine::Random::Shared().Restore(w.randomBefore);
    // The summary of the ended run shows these numbers again, not those of the replay.
    TempData::SetScoreThisRun(w.score);
    TempData::SetCoinsThisRun(w.coins);
    TempData::SetGummiesCollectedThisRun(w.gummies);
    TempData::SetGummiesForFrenzy(w.frenzy);
    TempData::tilesPassed = w.tiles;
    TempData::currentPlayerEnergy = w.energy;
    TempData::CurrentPlayerState = PlayerState::Dead;
    // Clears the input the replay was holding, so none of it carries on into the game.
    engine::Input::Reset();
    engine::Log::Info("RunReplays:: stopped watching after " + std::to_string(w.index) + " of " +
                      std::to_string(w.replay.frames.size()) + " frames");
    // Comes after everything is put back, so the listener sees the restored state and could start
    // another watch.
    if (watchEnded) watchEnded(why);
}
