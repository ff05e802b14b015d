/*
 * Measures the frame rate and writes it to a panel of labels. Update passes the real clock to
 * Step, which smooths the frame time for the current, highest and lowest rates and counts frames
 * for two averages, one over a short interval and one over a minute. A finished minute also fills
 * the next of five splits, and the fifth split yields their average. Start must run before the
 * configured colours take effect, because it builds the cached tags that GetStringColour hands
 * out.
 */
#include "game/ui/fps.hpp"

#include <cmath>
#include <cstdio>

#include "engine/core/time.hpp"
#include "engine/ui/ui.hpp"
#include "game/ui/menu_theme.hpp"

using engine::ui::FormatN0;

namespace {
std::string DefaultNumber(float value) {
    // The default number form: no trailing ".0" for whole values.
    char buf[32];
    // The tolerance lets a value that float arithmetic left just off a whole number print as
    // whole: 1.00001 gives "1", 59.9 stays "59.9".
    if (std::fabs(value - std::round(value)) < 1e-4f) {
        std::snprintf(buf, sizeof buf, "%.0f", value);
    } else {
        std::snprintf(buf, sizeof buf, "%.1f", value);
    }
    return buf;
}
std::string N0(float value) { return FormatN0(static_cast<int64_t>(std::llround(value))); }
}  // namespace

float FPS::RoundOneDecimal(float value) { return std::round(value * 10.0f) / 10.0f; }

std::string FPS::ColourTag(engine::Color c) {
    // Clamping first keeps a channel within two hex digits. Green 0.624 becomes 159, written 9F,
    // so the default good colour gives "<color=#009F0F>".
    auto byte = [](float v) { return static_cast<int>(std::lround(engine::Clamp01(v) * 255)); };
    char buf[32];
    std::snprintf(buf, sizeof buf, "<color=#%02X%02X%02X>", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

const std::string& FPS::GetStringColour(float fps) const {
    // The limits differ at their edges: exactly 45 is good, while exactly 30 is already poor.
    if (fps >= 45) return cachedGoodFPSTextColour;
    if (fps > 30) return cachedAverageFPSTextColour;
    return cachedPoorTextColour;
}

void FPS::Write(engine::ui::Label* label, const std::string& text) {
    if (label) label->SetText(text);
}

void FPS::Start() {
    // A second Start would subscribe the reset button again, so one click would reset twice.
    if (started_) return;
    started_ = true;
    ResetOnClick();
    if (resetButton) resetButton->onClick.Subscribe([this] { ResetOnClick(); });
    cachedGoodFPSTextColour = ColourTag(goodFPSColour);
    cachedAverageFPSTextColour = ColourTag(averageFPSColour);
    cachedPoorTextColour = ColourTag(poorFPSColour);
}

void FPS::OnEnable() {
    if (fpsPanel) fpsPanel->SetActive(true);
}

void FPS::OnDisable() {
    if (fpsPanel) fpsPanel->SetActive(false);
}

void FPS::ResetOnClick() {
    double now = engine::Time::realtimeSinceStartup();
    // Both intervals restart from the same moment as their frame counts; otherwise the next
    // average would divide new frames by old time. The smoothed deltaTime is kept, so the current
    // rate carries on across a reset.
    lastIntervalSeconds = lastIntervalMinutes = now;
    framesCountedSeconds = framesCountedMinutes = minuteSplitIndex = 0;
    highestFPS = 0;
    // Starts far above a real rate, so the next measured frame becomes the lowest; highestFPS
    // starts at 0 for the same reason.
    lowestFPS = 1000000;
    totalSplitsFPS = 0;
    std::string w = preTextColour;
    Write(currentText, w + "FPS (CUR): --");
    Write(lowestText, w + "FPS (LOW): --");
    Write(highestText, w + "FPS (HIGH): --");
    Write(averageMinutesText, w + "FPS (AVG LAST 1MIN): --");
    Write(minutesSplitOneText, w + "FPS (SPLIT1): --");
    Write(minutesSplitTwoText, w + "FPS (SPLIT2): --");
    Write(minutesSplitThreeText, w + "FPS (SPLIT3): --");
    Write(minutesSplitFourText, w + "FPS (SPLIT4): --");
    Write(minutesSplitFiveText, w + "FPS (SPLIT5): --");
    Write(averageMinutesSplitsText, w + "FPS (AVG 5MINS): --");
    Write(averageSecondsText, w + "FPS (AVG " + DefaultNumber(secAvgInterval) + "SEC): --");
}

void FPS::Update() { Step(engine::Time::unscaledDeltaTime(), engine::Time::realtimeSinceStartup()); }

void FPS::Step(float unscaledDelta, double realTime) {
    // Smoothing from 0 would read about ten times the real rate at first and leave
    // that as the highest: the first frame seeds the average instead.
    if (deltaTime <= 0) {
        deltaTime = unscaledDelta;
    } else {
        // Moves a tenth of the way to the new frame time. A 0.020 s frame against a smoothed 0.010
        // s gives 0.011 s, so the rate reads about 90.9 and not 50.
        deltaTime += (unscaledDelta - deltaTime) * 0.1f;
    }
    UpdateCurrentText();
    ++framesCountedSeconds;
    ++framesCountedMinutes;
    timeNow = static_cast<float>(realTime);

    if (lastIntervalSeconds + secAvgInterval < timeNow) {
        // Divides by the time that really passed, since the interval ends on a frame boundary and
        // runs slightly over: 66 frames in 1.1 s still read as 60.
        avgSeconds = static_cast<float>(framesCountedSeconds / (timeNow - lastIntervalSeconds));
        framesCountedSeconds = 0;
        lastIntervalSeconds = timeNow;
        Write(averageSecondsText, GetStringColour(avgSeconds) + "FPS (AVG " + N0(secAvgInterval) +
                                      "SEC): " + DefaultNumber(RoundOneDecimal(avgSeconds)));
    }
    if (timeNow > lastIntervalMinutes + 60) {
        avgMinutes = static_cast<float>(framesCountedMinutes / (timeNow - lastIntervalMinutes));
        framesCountedMinutes = 0;
        lastIntervalMinutes = timeNow;
        UpdateAverageMinuteText();
    }
}

void FPS::UpdateCurrentText() {
    currentFPS = deltaTime > 0 ? RoundOneDecimal(1.0f / deltaTime) : 0;
    const std::string& tag = GetStringColour(currentFPS);
    // The label is rewritten on one frame in six, to keep the number readable: a write sets 5, and
    // the next five frames count it down to 0. The highest and lowest checks below still run on
    // the skipped frames.
    if (dontUpdateTextEveryFrame <= 0) {
        Write(currentText, tag + "FPS (CUR): " + N0(currentFPS));
        dontUpdateTextEveryFrame = 5;
    } else {
        --dontUpdateTextEveryFrame;
    }
    if (currentFPS > highestFPS) {
        highestFPS = currentFPS;
        Write(highestText, tag + "FPS (HIGH): " + N0(currentFPS));
    }
    if (currentFPS < lowestFPS) {
        lowestFPS = currentFPS;
        Write(lowestText, tag + "FPS (LOW): " + N0(currentFPS));
    }
}

void FPS::UpdateAverageMinuteText() {
    roundedMinuteFPS = RoundOneDecimal(avgMinutes);
    const std::string& tag = GetStringColour(roundedMinuteFPS);
    Write(averageMinutesText, tag + "FPS (AVG LAST 1MIN): " + N0(roundedMinuteFPS));
    // Sums the unrounded average, so rounding happens once, on the five-minute result.
    totalSplitsFPS += avgMinutes;
    int k = minuteSplitIndex++;
    engine::ui::Label* splits[] = {minutesSplitOneText, minutesSplitTwoText, minutesSplitThreeText,
                                   minutesSplitFourText, minutesSplitFiveText};
    // Keeps the index inside the five-label array whatever minuteSplitIndex holds.
    if (k < 0 || k > 4) k = 4;
    Write(splits[k], tag + "FPS (SPLIT" + std::to_string(k + 1) + "): " + N0(roundedMinuteFPS));
    if (k == 4) {
        // Splits of 60, 58, 62, 60 and 55 sum to 295 and give 59. The index and sum then restart,
        // so the next minute overwrites split one while the other four labels keep their old
        // values.
        float fiveMinutes = RoundOneDecimal(totalSplitsFPS / 5);
        Write(averageMinutesSplitsText, GetStringColour(fiveMinutes) + "FPS (AVG 5MINS): " + DefaultNumber(fiveMinutes));
        minuteSplitIndex = 0;
        totalSplitsFPS = 0;
    }
}

FPS& FPS::Build(engine::GameObject& canvas) {
    using namespace engine::ui;
    auto& root = CreateElement("FPSOverlay", canvas);
    RectOf(root).Stretch();
    auto& panel = MenuTheme::CreatePanel("FPSPanel", root, {520, 670}, true).gameObject();
    MenuTheme::Place(panel, {0, 1}, {20, -20});
    // The component sits on the root and not on the panel, so hiding the panel leaves the
    // component's own object active.
    auto& fps = root.AddComponent<FPS>();
    fps.fpsPanel = &panel;
    // Addresses of the label fields, so one loop can create and assign them. Their order here is
    // the order down the panel, from -40 to -440 in steps of 40.
    Label** lines[] = {&fps.currentText, &fps.averageSecondsText, &fps.lowestText, &fps.highestText,
                       &fps.averageMinutesText, &fps.minutesSplitOneText, &fps.minutesSplitTwoText,
                       &fps.minutesSplitThreeText, &fps.minutesSplitFourText, &fps.minutesSplitFiveText,
                       &fps.averageMinutesSplitsText};
    float y = -40;
    int i = 0;
    for (Label** line : lines) {
        Label& l = CreateLabel("FPSLine" + std::to_string(i++), panel, {460, 38}, "", 26);
        MenuTheme::Place(l.gameObject(), {0, 1}, {30, y});
        l.wrap = false;
        l.autoSize = true;
        *line = &l;
        y -= 40;
    }
    auto& reset = MenuTheme::CreateBigButton("FPSReset", panel, "RESET", MenuTheme::ButtonColour::Blue, "",
                                             {300, 120});
    MenuTheme::Place(reset.gameObject(), {0.5f, 0}, {0, 14});
    fps.resetButton = &reset;
    fps.SetEnabled(false);
    panel.SetActive(false);
    return fps;
}
