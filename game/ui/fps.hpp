#pragma once
// The developers' frame-rate overlay: current, lowest and highest rate, the average
// of the last interval and of the last minute, five one-minute splits and their
// average, and a reset. All timing is real time. Enabling the component shows the
// panel, disabling it hides the panel and stops the counting.
#include <string>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"

namespace engine::ui {
class Button;
class Label;
}  // namespace engine::ui

class FPS : public engine::Behaviour<FPS> {
public:
    engine::ui::Label *currentText = nullptr, *averageSecondsText = nullptr, *lowestText = nullptr,
                      *highestText = nullptr, *averageMinutesText = nullptr;
    engine::ui::Label *minutesSplitOneText = nullptr, *minutesSplitTwoText = nullptr,
                      *minutesSplitThreeText = nullptr, *minutesSplitFourText = nullptr,
                      *minutesSplitFiveText = nullptr;
    engine::ui::Label* averageMinutesSplitsText = nullptr;
    engine::ui::Button* resetButton = nullptr;
    engine::GameObject* fpsPanel = nullptr;

    int framesCountedSeconds = 0;
    int framesCountedMinutes = 0;
    int dontUpdateTextEveryFrame = 0;
    int minuteSplitIndex = 0;
    float secAvgInterval = 1;
    // Smoothed frame time in seconds; 0 until the first frame is measured.
    float deltaTime = 0;
    float avgSeconds = 0, avgMinutes = 0;
    float timeNow = 0;
    float currentFPS = 0, highestFPS = 0, lowestFPS = 1000000;
    float totalSplitsFPS = 0;
    float roundedMinuteFPS = 0;
    double lastIntervalSeconds = 0, lastIntervalMinutes = 0;

    static constexpr const char* preTextColour = "<color=#FFFFFFFF>";
    std::string cachedGoodFPSTextColour = "<color=#009F0FFF>";
    std::string cachedAverageFPSTextColour = "<color=#FDD600FF>";
    std::string cachedPoorTextColour = "<color=#D90000FF>";
    engine::Color goodFPSColour{0, 0.624f, 0.059f, 1};
    engine::Color averageFPSColour{0.992f, 0.839f, 0, 1};
    engine::Color poorFPSColour{0.851f, 0, 0, 1};

    const std::string& GetStringColour(float fps) const;
    // "<color=#RRGGBB>" of a colour (upper-case hex, no alpha).
    static std::string ColourTag(engine::Color colour);
    // Rounded to one decimal, halves away from zero.
    static float RoundOneDecimal(float value);

    void ResetOnClick();
    // One frame of the statistics with this unscaled frame time and real clock.
    void Step(float unscaledDelta, double realTime);

    // The overlay panel at the top left of a canvas, with the component on it
    // (disabled and hidden until the developer option switches it on).
    static FPS& Build(engine::GameObject& canvas);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void UpdateCurrentText();
    void UpdateAverageMinuteText();
    static void Write(engine::ui::Label* label, const std::string& text);
    bool started_ = false;
};
