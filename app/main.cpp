// cranky-nanu: the game, its level editor and its development aids.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <unistd.h>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/app.hpp"
#include "engine/app/replay.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/files.hpp"
#include "engine/platform/os.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/storage/settings.hpp"
#include "game/core/command_line.hpp"
#include "game/run/game_scenes.hpp"
#include "game/run/run_summary.hpp"
#include "game/demo/autoplay.hpp"
#include "game/demo/first_launch_autoplay.hpp"
#include "game/demo/soak_driver.hpp"
#include "game/demo/run_starter.hpp"
#include "game/gameplay/run_replays.hpp"
#include "game/level/content_check.hpp"
#include "game/services/player_options.hpp"

#ifndef CRANKY_CONTENT_DIR
// A build may define this itself. The fallback is a relative path, so it is looked up from the
// working directory.
#define CRANKY_CONTENT_DIR "content"
#endif
#ifndef CRANKY_INSTALLED_CONTENT
// Joined to the program's own folder: a program in /usr/bin gives
// /usr/bin/../share/cranky-nanu/content, which normalises to /usr/share/cranky-nanu/content.
#define CRANKY_INSTALLED_CONTENT "../share/cranky-nanu/content"
#endif
#ifndef CRANKY_VERSION
#define CRANKY_VERSION "0"
#endif

namespace {

// Opening the iterator is the real test of reading, because a folder can exist and still refuse to
// be listed. The error_code overloads turn a missing path or a refusal into false instead of an
// exception.
bool IsReadableDirectory(const std::string& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return false;
    std::filesystem::directory_iterator it(dir, ec);
    return !ec;
}

// An installed game keeps its content beside its program (prefix/share/...), found
// from the program's own folder so that a moved prefix or a package root still works;
// a program run from the build uses the project's content folder.
std::string DefaultContentDir() {
    std::string exeDir = engine::Files::ExecutableDir();
    if (!exeDir.empty()) {
        auto installed = (std::filesystem::path(exeDir) / CRANKY_INSTALLED_CONTENT).lexically_normal();
        if (IsReadableDirectory(installed.string())) return installed.string();
    }
    return CRANKY_CONTENT_DIR;
}

// A replay of other content cannot reproduce its run.
uint64_t ContentHash() { return RunReplays::ContentHash(); }

// The options that start the recorded run, as "key=value" words.
std::string ReplayHeader(const CommandLine& cl, unsigned long long seed, uint64_t content) {
    std::ostringstream s;
    // These keys are the ones main reads back from a replay, so the two must change together.
    // ParseHeader splits at whitespace, so no value may contain a space. An empty scene name is
    // written as "-".
    s << "seed=" << seed << " content=" << content << " scene=" << (cl.scene.empty() ? "-" : cl.scene)
      << " start=" << EnumName(cl.startMode) << " stage=" << cl.startStage << " env=" << EnumName(cl.startEnvironment)
      << " level=" << cl.startLevel << " autoplay=" << (cl.autoplay ? 1 : 0) << " size=" << cl.width << "x" << cl.height;
    return s.str();
}

// Splits at whitespace, then at the first '=' of each word, so "size=1280x720" becomes out["size"]
// = "1280x720". Words without '=' are skipped, and a repeated key keeps its last value.
std::map<std::string, std::string> ParseHeader(const std::string& header) {
    std::map<std::string, std::string> out;
    std::istringstream s(header);
    std::string word;
    while (s >> word) {
        auto eq = word.find('=');
        if (eq != std::string::npos) out[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return out;
}

// Where a crash report can find the run: set while recording.
char g_replayNotice[1024] = {0};
// Runs inside a signal handler, where allocation and stdio are not allowed, so it only writes a
// text prepared beforehand.
void OnCrash(int signal) {
    if (g_replayNotice[0]) {
        ssize_t ignored = write(2, g_replayNotice, std::char_traits<char>::length(g_replayNotice));
        (void)ignored;
    }
    // Restoring the default action and raising the signal again lets the process still end by that
    // signal, with its usual exit status and core dump.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Tries the word as a scene name first and as a build index second, and returns -1 when neither
// fits. It looks among the registered scenes, so main calls it after RegisterAll.
int ChooseFirstScene(const CommandLine& cl) {
    auto& scenes = engine::SceneManager::Instance();
    if (cl.scene.empty()) return GameScenes::LoadingScene;
    if (auto index = scenes.IndexOf(cl.scene)) return *index;
    try {
        size_t used = 0;
        int index = std::stoi(cl.scene, &used);
        // The whole word must be a number: for "3x" stoi reads 3 but uses one character of two, so
        // it is refused. Words that are no number, or too large a one, throw and also end at -1.
        if (used == cl.scene.size() && scenes.Has(index)) return index;
    } catch (...) {
    }
    return -1;
}

}  // namespace

// Exit codes: 1 when the game cannot start or a soak reports trouble, 2 for bad arguments, 3 for a
// replay of other content, 4 for a replay that diverges. Otherwise the content check's or the
// app's own code is returned.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto parsed = CommandLine::Parse(args, error);
    if (!parsed) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), CommandLine::Usage());
        return 2;
    }
    CommandLine cl = *parsed;
    if (cl.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    engine::OS::SetAppVersion(CRANKY_VERSION);
    if (cl.version) {
        std::printf("cranky-nanu %s\n", CRANKY_VERSION);
        return 0;
    }

    std::string content = cl.contentDir.empty() ? DefaultContentDir() : cl.contentDir;
    // Comes before the data folder, log and settings are touched, so a check creates nothing there
    // and can run while a game holds the progress.
    if (cl.checkContent) {
        engine::Log::SetQuiet(true);
        return RunContentCheck(cl.checkContentDir.empty() ? content : cl.checkContentDir, std::cout);
    }
    if (!IsReadableDirectory(content)) {
        std::fprintf(stderr, "cranky-nanu: the content folder %s is missing or unreadable\n", content.c_str());
        return 1;
    }
    engine::Files::SetContentDir(content);
    // The highest valid stage depends on how many segments the chosen environment has, so it can
    // be judged only once the content folder is known.
    if (cl.startMode == GameMode::Stages) {
        if (auto bad = cl.CheckStartStage(CountStageSegments(content, cl.startEnvironment))) {
            std::fprintf(stderr, "%s\n", bad->c_str());
            return 2;
        }
    }

    engine::Files::SetAppName("cranky-nanu");
    std::string data = cl.dataDir.empty() ? engine::Files::DefaultUserDataDir() : cl.dataDir;
    // The log file and the settings are both opened in this folder, so it must exist first.
    if (!engine::Files::EnsureDirectory(data)) {
        std::fprintf(stderr, "cranky-nanu: cannot create the data folder %s\n", data.c_str());
        return 1;
    }
    engine::Files::SetUserDataDir(data);
    std::string logWhy;
    // A log that cannot be opened is no reason to stop: the run goes on with a warning.
    if (!engine::Log::OpenFile(engine::Files::UserDataPath("cranky-nanu.log"), &logWhy)) {
        engine::Log::Warning("cranky-nanu:: not logging to " + engine::Files::UserDataPath("cranky-nanu.log") + ": " +
                             logWhy);
    }
    // One copy of the game owns a data folder's progress; a second one must not
    // write over it. The level editor runs beside the game on the same folder, so it
    // neither claims the progress nor writes it (its test runs keep nothing).
    engine::Settings::OpenResult opened{};
    if (cl.editor) {
        engine::Settings::UseWithoutSaving();
    } else {
        opened = engine::Settings::OpenDefault();
    }
    if (opened.state == engine::Settings::Opened::InUse) {
        std::string text = "The progress in " + data +
                           " is in use by another copy of the game. Close that copy first, or give this one "
                           "another --data folder.";
        std::fprintf(stderr, "cranky-nanu: %s\n", text.c_str());
        // Headless runs get the message on standard error only, with no dialog to wait on.
        if (!cl.headless) engine::App::ShowErrorBox("Cranky Nanu Frenzy", text);
        engine::Log::CloseFile();
        return 1;
    }
    // The version is joined by literal concatenation, so CRANKY_VERSION must be defined as a
    // quoted string.
    engine::Log::Info("cranky-nanu:: version " CRANKY_VERSION ", content from " + content);

    // A replay brings its own start: the options and the seed of the recorded run.
    engine::ReplayPlayer player;
    if (!cl.replay.empty()) {
        if (!player.Open(cl.replay)) {
            std::fprintf(stderr, "cranky-nanu: %s\n", player.error().c_str());
            return 1;
        }
        auto h = ParseHeader(player.header());
        // A missing key reads as an empty string, which equals no number, so a header without a
        // content hash is refused here as well.
        if (h["content"] != std::to_string(ContentHash())) {
            std::fprintf(stderr,
                         "cranky-nanu: the replay %s was recorded with other content (level files or catalogue "
                         "changed since), so it cannot reproduce its run\n",
                         cl.replay.c_str());
            return 3;
        }
        // Missing or malformed numbers make stoull and stoi throw, which is reported as a damaged
        // header. Unknown enum names do not throw: the mode falls back to None and the environment
        // to Park.
        try {
            cl.seed = std::stoull(h["seed"]);
            cl.scene = h["scene"] == "-" ? "" : h["scene"];
            cl.startMode = ParseEnum<GameMode>(h["start"]).value_or(GameMode::None);
            cl.startStage = std::stoi(h["stage"]);
            cl.startEnvironment = ParseEnum<EnvironmentType>(h["env"]).value_or(EnvironmentType::Park);
            cl.autoplay = h["autoplay"] == "1";
            cl.startLevel = std::stoi(h["level"]);
            // For "1280x720" x is 4, so the width comes from the first four characters and the
            // height from position 5 on.
            auto x = h["size"].find('x');
            cl.width = std::stoi(h["size"].substr(0, x));
            cl.height = std::stoi(h["size"].substr(x + 1));
        } catch (...) {
            std::fprintf(stderr, "cranky-nanu: the replay %s has a damaged header\n", cl.replay.c_str());
            return 1;
        }
        cl.frames = -1;  // as long as the recording
    }
    // A recording needs a definite seed, because its header stores it and *cl.seed is read below.
    // Without one on the command line the clock supplies it.
    if (!cl.record.empty() && !cl.seed) {
        cl.seed = static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count());
    }
    // Seeded before any scene is loaded, so that loading already draws from the repeatable
    // sequence.
    if (cl.seed) engine::Random::Shared().Seed(*cl.seed);

    GameScenes::RegisterAll();
    // The run starter joins only MainScene, so a start mode without a scene selects it. A
    // recording's header then carries this name too.
    if (cl.startMode != GameMode::None && cl.scene.empty()) cl.scene = "MainScene";
    // The development aids join the scenes they serve as those are loaded.
    bool started = false;
    bool soaking = false;
    engine::SceneManager::Instance().sceneLoaded.Subscribe([&](engine::Scene& scene) {
        if (cl.autoplay) {
            // A new player's first launch (the consent form, the tutorial) is played
            // through its buttons; runs are played by watching the level ahead.
            int index = scene.buildIndex();
            if (index == GameScenes::LoadingScene || index == GameScenes::TutorialScene) {
                scene.CreateObject("FirstLaunchAutoPlayer").AddComponent<FirstLaunchAutoPlayer>();
            } else {
                // The aid belongs to the scene just loaded, so each load adds its own. Tracing
                // depends on the variable being set, whatever its value.
                auto& player = scene.CreateObject("AutoPlayer").AddComponent<AutoPlayer>();
                player.trace = std::getenv("CRANKY_AUTOPLAY_TRACE") != nullptr;
            }
        }
        // The driver outlives scene changes through DontDestroyOnLoad. Without the flag every
        // later load would add another one.
        if (cl.soakSeconds > 0 && !soaking) {
            soaking = true;
            auto& soak = scene.CreateObject("SoakDriver");
            soak.AddComponent<SoakDriver>().soakSeconds = cl.soakSeconds;
            soak.DontDestroyOnLoad();
        }
        // Only the first load of MainScene starts the requested run; when the scene is loaded
        // again, play goes on as usual.
        if (cl.startMode != GameMode::None && !started && scene.buildIndex() == GameScenes::MainScene) {
            started = true;
            auto& runStarter = scene.CreateObject("RunStarter").AddComponent<RunStarter>();
            runStarter.mode = cl.startMode;
            runStarter.environment = cl.startEnvironment;
            runStarter.stageNumber = cl.startStage;
            runStarter.level = cl.startLevel;
        }
    });
    int first = ChooseFirstScene(cl);
    if (first < 0) {
        std::fprintf(stderr, "cranky-nanu: unknown scene %s\n%s", cl.scene.c_str(), CommandLine::Usage());
        return 2;
    }

    engine::AppConfig config;
    config.headless = cl.headless;
    config.frames = cl.frames;
    // An explicit frame limit wins over the soak length. Otherwise 10 seconds at a frame time of
    // 0.125 give 80 + 1 = 81 frames, the extra one covering the fraction that the cast cuts off.
    if (cl.soakSeconds > 0 && cl.frames < 0) config.frames = static_cast<long long>(cl.soakSeconds / cl.dt) + 1;
    config.fixedFrameTime = cl.dt;
    config.screenshotPath = cl.screenshot;
    config.backend.width = cl.width;
    config.backend.height = cl.height;
    config.backend.title = "Cranky Nanu Frenzy";
    config.renderEveryFrame = !cl.headless;  // headless: only the screenshot frame is drawn
    engine::App app(config);
    if (!app.Init()) {
        std::fprintf(stderr, "cranky-nanu: cannot start%s\n",
                     cl.headless ? "" : " a window; try --headless");
        return 1;
    }
    engine::ReplayRecorder recorder;
    int errorSink = 0;
    if (!cl.record.empty()) {
        // Written only now, when the seed and the start scene have their final values.
        if (!recorder.Open(cl.record, ReplayHeader(cl, *cl.seed, ContentHash()))) {
            std::fprintf(stderr, "cranky-nanu: cannot write the replay %s\n", cl.record.c_str());
            return 1;
        }
        recorder.Attach(app);
        std::string notice = "Replay:: the current run's replay is written to " + cl.record;
        // Filled before the handlers are installed, so OnCrash finds it ready. A notice too long
        // for the buffer is cut but still terminated.
        std::snprintf(g_replayNotice, sizeof g_replayNotice, "%s\n", notice.c_str());
        std::signal(SIGSEGV, OnCrash);
        std::signal(SIGABRT, OnCrash);
        std::signal(SIGFPE, OnCrash);
        // An error line in the log says where the run can be seen again.
        // (The log runs copies of its sinks, so the "told" flag is shared.)
        auto told = std::make_shared<bool>(false);
        errorSink = engine::Log::AddSink([notice, told](engine::LogLevel level, std::string_view line) {
            // rfind at position 0 tests for the prefix alone, which keeps the notice from
            // answering itself. The flag is set before logging, because that call reaches the
            // sinks again.
            if (level != engine::LogLevel::Error || *told || line.rfind("Replay::", 0) == 0) return;
            *told = true;
            engine::Log::Info(notice);
        });
    } else if (!cl.replay.empty()) {
        player.Attach(app);
    }
    // The fullscreen choice of the last session, and every change of it kept.
    if (PlayerOptions::Fullscreen()) app.SetFullscreen(true);
    // Connected after the stored choice is applied, so restoring it is not saved as a new change.
    app.onFullscreenChanged = [](bool on) { PlayerOptions::SetFullscreen(on); };
    // This only requests the scene; the subscription above is already in place when the load
    // happens.
    engine::SceneManager::Instance().LoadScene(first);
    int code = app.Run();
    if (!cl.record.empty()) {
        engine::Log::RemoveSink(errorSink);
        recorder.Close();
        // The crash handlers stay installed, but an empty notice makes them silent about a
        // recording that is already complete.
        g_replayNotice[0] = 0;
    }
    if (!cl.replay.empty()) {
        if (auto frame = player.mismatchFrame()) {
            std::fprintf(stderr, "cranky-nanu: the replay differs from its recording at frame %lld\n", *frame);
            code = 4;
        } else {
            std::printf("cranky-nanu: replay reproduced: %zu frames, %zu checks\n", player.frameCount(),
                        player.checksPassed());
        }
    }
    if (cl.summary) std::printf("%s\n", RunSummary::Line(app.framesRun()).c_str());
    if (cl.soakSeconds > 0) {
        std::string line;
        // A failed soak sets 1 even over an earlier code, including the 4 of a diverging replay.
        if (SoakDriver::Report(line) != 0) code = 1;
        std::printf("%s\n", line.c_str());
    }
    // The settings close before the log, so anything they report while closing can still be
    // written.
    engine::Settings::Close();
    engine::Log::CloseFile();
    return code;
}
