#pragma once
// The list of the heroine's bonus missions, one row per mission: its text, prize,
// and whether it is done, current or still ahead.
#include <string>
#include <vector>

#include "engine/ui/graphic.hpp"
#include "game/core/enums.hpp"
#include "game/ui/imenu.hpp"
#include "game/ui/menu_theme.hpp"

namespace engine::ui {
class Button;
class Image;
class Label;
class ScrollView;
}  // namespace engine::ui
struct Mission;

// One row of the list; its references are its own children, found again on a clone.
class MissionPanel : public engine::ui::UiBehaviour<MissionPanel, engine::Component> {
public:
    engine::ui::Label *missionText = nullptr, *rewardAmountText = nullptr;
    engine::ui::Image *rewardImage = nullptr, *backgroundImage = nullptr;
    engine::GameObject *completedOverlay = nullptr, *currentMissionBar = nullptr;
    engine::Color oddColour{0.82f, 0.82f, 0.82f, 1}, evenColour{0.65f, 0.65f, 0.65f, 1},
        currentColour = MenuTheme::kCurrentRow;

    static std::string SetMissionText(MissionType type, int goal);
    void Bind();
    void SetUp(const Mission& mission);
    void SetComplete();
    void SetNormal(int oddEven);
    void SetCurrent();
};

class MenuMissions : public engine::ui::UiBehaviour<MenuMissions, IMenu> {
public:
    std::vector<Mission>* currentMissionsArray = nullptr;
    engine::GameObject* initialPanel = nullptr;
    engine::GameObject* scrollViewContent = nullptr;
    engine::ui::ScrollView* scrollView = nullptr;
    engine::ui::Button* closeButton = nullptr;
    engine::ui::Label* missionCounter = nullptr;
    // A row's left end: the completed tick, then the text.
    static constexpr float kTickLeft = 26, kTickSize = 76, kTextLeft = 116;

    void Start() override;
    void Show(bool animate) override;
    void SetMissions(std::vector<Mission>* missions) { currentMissionsArray = missions; }
    // The list every later Show displays (IMenuManager::DisplayMissionsMenu); none keeps the current one.
    void ShowMissions(std::vector<Mission>* missions) { missionsToShow_ = missions; }
    void InitialisePanels();
    // Brings the current mission's row into view, in the middle where the list allows
    // (the list's top when every mission is claimed).
    void ScrollToCurrentMission();

    static MenuMissions& Build(engine::GameObject& area);

private:
    std::vector<Mission>* missionsToShow_ = nullptr;
    bool wired_ = false;
};
