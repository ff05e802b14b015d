#pragma once
// The stage map of the current heroine: a winding trail of stage buttons over her
// world, generated from her stage list at every show, with the branch to endless
// play after the fifth stage. It opens centred on her furthest stage.
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/graphic.hpp"
#include "game/core/enums.hpp"
#include "game/ui/imenu.hpp"

namespace engine::ui {
class ScrollView;
class Button;
class Image;
class Label;
class RectTransform;
}  // namespace engine::ui
struct Stage;

// The seeded generator of the common runtime library (Knuth's subtractive
// generator), so that a seed draws the same numbers as the map was designed with.
class SubtractiveRandom {
public:
    explicit SubtractiveRandom(int seed);
    // minValue inclusive, maxValue exclusive.
    int Next(int minValue, int maxValue);

private:
    int Sample();
    int seedArray_[56] = {};
    int inext_ = 0, inextp_ = 21;
};

// One button of the map; its references are its own children, found again on a clone.
class StageButton : public engine::ui::UiBehaviour<StageButton, engine::Component> {
public:
    engine::GameObject *currentArrow = nullptr, *currentBackEffect = nullptr;
    engine::ui::Label* levelText = nullptr;
    engine::ui::Image *panelImage = nullptr, *endlessLineUp = nullptr, *endlessLineDown = nullptr;
    engine::ui::Button* button = nullptr;
    Stage* stage = nullptr;
    // Locked: the button still takes a press, to say what opens the stage.
    bool locked = false;

    void Bind();
    void OnEnable() override;
    void SetCurrent();
    void SetLocked();
    // Passed: the tick with its stars.
    void SetCompleted();
    // Reached but never passed: open, without tick or stars.
    void SetReached();
    // A stage before the furthest one: done or only reached, by its best score.
    void SetBehindTheFurthest();
};

class MenuStageSelect : public engine::ui::UiBehaviour<MenuStageSelect, IMenu> {
public:
    static constexpr int randSeed = 69420;
    StageButton* originalButton = nullptr;
    engine::ui::Button *backButton = nullptr, *settingsButton = nullptr, *endlessButton = nullptr;
    std::vector<engine::GameObject*> spawnedButtons;
    std::vector<Stage>* currentStageArray = nullptr;
    engine::GameObject* scrollViewContent = nullptr;
    engine::Vec2 stageSliderOriginalOffsetMax{};
    // Whether the fifth stage's branch went up in the last generation.
    bool endlessBranchUp = false;
    bool EndlessLocked() const { return endlessLocked_; }
    // The map's backdrop: its heroine's world.
    engine::ui::Image* backgroundImage = nullptr;
    std::string parkBackgroundSprite = "background_park", cityBackgroundSprite = "background_city";

    // Node and dot sizes of the map row (row units; the row is drawn magnified).
    static constexpr float kNodeSize = 86, kDotSize = 14, kDotPitch = 18, kRowScale = 1.4f;
    // The nodes step this far along the row and wind up and down by kWave on a sine
    // of four nodes' period, so the fifth node (the endless branch) sits on the middle line.
    static constexpr float kNodeStep = 175, kWave = 60;
    // The trail under the dots: discs stamped along the curve, an edge and a fill.
    static constexpr float kTrailWidth = 40, kTrailEdge = 6, kTrailPitch = 10;
    // The holder of the path dots drawn by the last generation, behind the nodes.
    engine::GameObject* pathDots = nullptr;
    // The holders of the trail's edge and fill stamps, behind the dots.
    engine::GameObject *trailEdge = nullptr, *trailFill = nullptr;
    engine::ui::ScrollView* mapView = nullptr;
    // The stage the last generation centred the view on (index), or -1.
    int centredStage = -1;

    void Start() override;
    // The back key does what the back arrow does: to the heroine select.
    void OnBackButtonPressed() override;
    void Show(bool animate) override;
    void GenerateLevelMap();
    // Centres of the dots of a path from one node to the next: evenly spread over the
    // gap between the two circles, none inside either. Empty when the circles touch.
    static std::vector<engine::Vec2> PathDotPositions(engine::Vec2 from, float fromRadius, engine::Vec2 to,
                                                      float toRadius, float pitch = kDotPitch);
    // The height of the trail at x along the row, for a first node at firstX.
    static float TrailY(float x, float firstX);
    // The height of node j (0-based) on the trail.
    static float NodeY(int j);
    // Points spread evenly (by arc length, pitch apart) along the trail between two x
    // positions, leaving out any inside the given distance of either end.
    static std::vector<engine::Vec2> TrailPositions(float fromX, float toX, float firstX, float keepOff, float pitch);
    // What a press on a locked stage says: its title and text.
    static std::pair<std::string, std::string> LockedStageMessage(int stageNumber, int furthestStageNumber);
    static const char* const kEndlessLockedTitle;
    static const char* const kEndlessLockedText;
    // Where the lead's Display call would store the list, for a direct caller.
    void SetStageArray(std::vector<Stage>* stages) { currentStageArray = stages; }
    // The list every later Show displays (IMenuManager::DisplayStageSelectMenu); none keeps the current one.
    void ShowStages(std::vector<Stage>* stages) { stagesToShow_ = stages; }

    static MenuStageSelect& Build(engine::GameObject& area);

private:
    std::vector<Stage>* stagesToShow_ = nullptr;
    void WireStageButton(StageButton& stageButton);
    void DrawTrail(const std::vector<engine::Vec2>& nodes, engine::Vec2 endless);
    int trailStages_ = -1;
    bool endlessLocked_ = true;
    EnvironmentType trailEnvironment_ = EnvironmentType::Park;
    bool wired_ = false;
};
