/*
 * Turns the program's arguments into a CommandLine, or into a one-line error for the user. Parse
 * walks the arguments once, checks each value as it goes and gives up at the first bad one,
 * dropping the partly filled result. It can hold a stage number only to its lower limit, so
 * CheckStartStage tests the upper one later, when the caller knows how many stages the environment
 * has. Nothing here prints or acts on the options.
 */
#include "game/core/command_line.hpp"

#include <charconv>
#include <cmath>

namespace {

// Succeeds only if the whole text is one number that fits T: "12abc" stops at the a, and a leading
// space or plus sign is refused too. On failure out may already hold the digits read (12 here), so
// callers must not use it.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// stagesInEnvironment must be the count for startEnvironment. Parse keeps startStage at 1 or more,
// so an environment with 0 stages always fails the comparison and gets its own message; with 10
// stages, stage 10 passes and stage 12 gives "has stages 1 to 10, not 12".
std::optional<std::string> CommandLine::CheckStartStage(int stagesInEnvironment) const {
    if (startMode != GameMode::Stages || startStage <= stagesInEnvironment) return std::nullopt;
    std::string env = EnumName(startEnvironment);
    if (stagesInEnvironment <= 0) return "cranky-nanu: bad value for --start: " + env + " has no stages";
    return "cranky-nanu: bad value for --start: " + env + " has stages 1 to " + std::to_string(stagesInEnvironment) +
           ", not " + std::to_string(startStage);
}

// The text is written by hand: a new option, default or range has to be entered here as well as in
// Parse.
const char* CommandLine::Usage() {
    return "usage: cranky-nanu [options]\n"
           "  --headless            no window and no audio; every frame lasts --dt seconds\n"
           "  --frames N            stop after N frames\n"
           "  --dt SECONDS          the fixed frame time of a headless run (default 1/120)\n"
           "  --scene NAME|INDEX    the first scene (default 0, the loading scene)\n"
           "  --data DIR            the user data folder (settings, logs, exports)\n"
           "  --content DIR         the content folder (default: the installed content, or the\n"
           "                        project's content folder when run from the build)\n"
           "  --seed N              the random seed\n"
           "  --summary             print one JSON line describing the run at exit\n"
           "  --screenshot FILE     write the last frame as a PNG\n"
           "  --size WxH            the window's (or headless screen's) size in pixels (default 1280x720)\n"
           "  --start endless|stages[:N]  start a run straight from the main scene\n"
           "  --env NAME            the environment of --start (Park, City, ...)\n"
           "  --level N|top         --start's heroine and pet at level N (top: their last), saved\n"
           "  --autoplay            a built-in player plays the game\n"
           "  --soak SECONDS        that much play with pauses, restarts, exits and the editor; checks\n"
           "                        that live objects, heap and file handles stay flat (exit 1 if not)\n"
           "  --editor              open the level editor on the content folder (see --content)\n"
           "  --check-content [DIR] check the level files and exit (0 clean, 1 problems)\n"
           "  --record FILE         write a replay of the session (seed, content hash, input, frame times)\n"
           "  --replay FILE         play a replay back frame for frame, checking it every second\n"
           "  --version             print the version and exit\n"
           "  --help                this text\n";
}

// args holds the options without the program's name, since its first entry is already matched as
// an option. A repeated option that takes a value ends with the last one given. error is written
// only on failure.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Fetches the argument after the option and moves i onto it, so the loop's ++i then steps
        // to the next option. Text starting with two dashes counts as a missing value: "--data
        // --seed 5" fails on --data. A single dash is let through, so "-5" reaches the option's
        // own check.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = "cranky-nanu: option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // Zero frames would still run one; a run of none is no run.
            if (!ParseNumber(v, cl.frames) || cl.frames < 1) {
                error = "cranky-nanu: bad value for --frames (a whole number, at least 1): " + v;
                return std::nullopt;
            }
        } else if (a == "--dt") {
            if (!value(v)) return std::nullopt;
            double d = 0;
            // -1 stands for any unreadable text, so the one range check below reports every
            // failure. stod throws on "abc", but on "0.5s" it returns 0.5 having used 3 of 4
            // characters, hence the comparison with used.
            try {
                size_t used = 0;
                d = std::stod(v, &used);
                if (used != v.size()) d = -1;
            } catch (...) {
                d = -1;
            }
            // Below a ten-thousandth of a second the run would stand still (1e-50
            // is 0 as a float).
            if (!(d >= kMinFrameTime && d <= kMaxFrameTime)) {
                error = "cranky-nanu: bad value for --dt (0.0001 to 1 seconds): " + v;
                return std::nullopt;
            }
            cl.dt = static_cast<float>(d);
        } else if (a == "--scene") {
            if (!value(cl.scene)) return std::nullopt;
        } else if (a == "--data") {
            if (!value(cl.dataDir)) return std::nullopt;
        } else if (a == "--content") {
            if (!value(cl.contentDir)) return std::nullopt;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            unsigned long long s = 0;
            if (!ParseNumber(v, s)) {
                error = "cranky-nanu: bad value for --seed: " + v;
                return std::nullopt;
            }
            cl.seed = s;
        } else if (a == "--summary") {
            cl.summary = true;
        } else if (a == "--screenshot") {
            if (!value(cl.screenshot)) return std::nullopt;
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            size_t x = v.find('x');
            int w = 0, h = 0;
            // For "1280x720", x is 4 and the halves are "1280" and "720". The npos test has to
            // come first: with no x in "800", x + 1 wraps to 0 and both halves would be the whole
            // text, giving 800 by 800.
            bool ok = x != std::string::npos && ParseNumber(v.substr(0, x), w) && ParseNumber(v.substr(x + 1), h) &&
                      w >= 160 && h >= 90 && w <= 7680 && h <= 4320;
            if (!ok) {
                error = "cranky-nanu: bad value for --size (WxH, 160x90 to 7680x4320): " + v;
                return std::nullopt;
            }
            cl.width = w;
            cl.height = h;
        } else if (a == "--start") {
            if (!value(v)) return std::nullopt;
            // Plain "stages" keeps this 1. "stages:" is 7 characters long, so substr(7) is the
            // number after the colon; with nothing there, ParseNumber fails on the empty text.
            int stage = 1;
            bool ok = v == "endless" || v == "stages" ||
                      (v.rfind("stages:", 0) == 0 && ParseNumber(v.substr(7), stage) && stage >= 1);
            if (!ok) {
                error = "cranky-nanu: bad value for --start: " + v;
                return std::nullopt;
            }
            cl.startMode = v == "endless" ? GameMode::Endless : GameMode::Stages;
            cl.startStage = stage;
        } else if (a == "--env") {
            if (!value(v)) return std::nullopt;
            auto environment = ParseEnum<EnvironmentType>(v);
            if (!environment) {
                error = "cranky-nanu: unknown environment " + v;
                return std::nullopt;
            }
            cl.startEnvironment = *environment;
        } else if (a == "--editor") {
            cl.scene = "LevelEditor";
            cl.editor = true;
        } else if (a == "--level") {
            if (!value(v)) return std::nullopt;
            int level = 0;
            if (v == "top") {
                cl.startLevel = CommandLine::TopLevel;
            } else if (ParseNumber(v, level) && level >= 1) {
                cl.startLevel = level;
            } else {
                error = "cranky-nanu: bad value for --level (a number from 1, or top): " + v;
                return std::nullopt;
            }
        } else if (a == "--soak") {
            if (!value(v)) return std::nullopt;
            double seconds = 0;
            // Written as a negated range so that NaN, which from_chars can read and which fails
            // both comparisons, is refused as well.
            if (!ParseNumber(v, seconds) || !(seconds >= 10 && seconds <= 86400)) {
                error = "cranky-nanu: bad value for --soak (10 to 86400 seconds of play): " + v;
                return std::nullopt;
            }
            cl.soakSeconds = static_cast<float>(seconds);
            cl.autoplay = true;
        } else if (a == "--autoplay") {
            cl.autoplay = true;
        } else if (a == "--check-content") {
            cl.checkContent = true;
            // The folder is optional, so value() and its error are not used: the next argument is
            // taken only if it does not start with two dashes.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) cl.checkContentDir = args[++i];
        } else if (a == "--record") {
            if (!value(cl.record)) return std::nullopt;
        } else if (a == "--replay") {
            if (!value(cl.replay)) return std::nullopt;
        } else if (a == "--version") {
            cl.version = true;
        } else if (a == "--help" || a == "-h") {
            // Only sets a flag, as --version does; parsing goes on, so a bad option later in the
            // line still gives an error.
            cl.help = true;
        } else {
            error = "cranky-nanu: unknown option " + a;
            return std::nullopt;
        }
    }
    return cl;
}
