#pragma once
// The ladder of the heroine's goals (medals): each goal's objective and prize, the
// prizes collected, the ones waiting, and the current goal. Prizes are collected
// here; the list eases to the first waiting prize when it opens.
#include <vector>

#include "engine/routines/routine.hpp"
#include "engine/ui/graphic.hpp"
#include "game/ui/imenu.hpp"
#include "game/ui/menu_theme.hpp"

namespace engine::ui {
class Button;
class Image;
class Label;
class ScrollView;
}  // namespace engine::ui
struct Goal;

class MenuGoals : public engine::ui::UiBehaviour<MenuGoals, IMenu> {
public:
    struct GoalPanel {
        engine::ui::Label *objectiveAmount = nullptr, *prizeAmount = nullptr;
        engine::ui::Image *background = nullptr, *prizeImage = nullptr, *medalImage = nullptr;
        engine::ui::Button* collectButton = nullptr;
        engine::GameObject *collectedOverlay = nullptr, *currentGoalBanner = nullptr, *root = nullptr;

        void SetNormal();
        void SetCurrent();
        void SetReadyToCollect();
        void SetCollected();
    };
    enum class PanelState { Normal, Current, ReadyToCollect, Collected };

    static constexpr engine::Color kCurrentColour = MenuTheme::kCurrentRow;

    engine::ui::Image *currentMedalImage = nullptr, *petImage = nullptr;
    engine::ui::Label *currentScoreText = nullptr, *currentCharLevelText = nullptr, *currentPetLevelText = nullptr;
    engine::ui::Button* closeButton = nullptr;
    std::vector<Goal>* charactersGoalsArray = nullptr;
    GoalPanel* currentPanel = nullptr;
    std::vector<GoalPanel> goalPanels;
    std::vector<PanelState> panelStates;
    engine::ui::ScrollView* scrollRectComponent = nullptr;
    engine::GameObject* contentPanel = nullptr;
    engine::Color currentPanelCachedColour{1, 1, 1, 1};
    bool hasSetUpButtonListeners = false;
    // The panel the list eases to at the last show; -1 when no prize waits.
    int scrollTarget = -1;

    void Start() override;
    void Show(bool animate) override;
    void Hide() override;
    void SetGoals(std::vector<Goal>* goals) { charactersGoalsArray = goals; }
    // The list every later Show displays (IMenuManager::DisplayGoalsMenu); none keeps the current one.
    void ShowGoals(std::vector<Goal>* goals) { goalsToShow_ = goals; }
    void SetUpMenu();
    void CollectGoal(int index);

    static MenuGoals& Build(engine::GameObject& area);

private:
    std::vector<Goal>* goalsToShow_ = nullptr;
    engine::Routine SetContentPosition(int target);
    bool wired_ = false;
};
