#pragma once
// The endless lobby of one environment: the heroine and pet with their levels, the
// current bonus mission with its prize, the medal progress, and the way to play,
// to the goals and missions screens and to the level cards.
#include <vector>

#include "engine/ui/graphic.hpp"
#include "game/core/enums.hpp"
#include "game/ui/pre_game_lobby.hpp"

namespace engine::ui {
class Button;
class Image;
class Label;
class Slider;
}  // namespace engine::ui
struct Mission;
struct Goal;
struct CharacterRecord;
struct PetRecord;

class MenuEndlessPreGame : public engine::ui::UiBehaviour<MenuEndlessPreGame, PreGameLobby> {
public:
    // The lobby's environment; the manager's Display call hands it over.
    EnvironmentType enviroment = EnvironmentType::Park;
    // Whether the back key leaves the lobby (not right after a run).
    bool canBackButton = true;

    engine::ui::Image *background = nullptr, *ground = nullptr, *currentMissionPrizeImage = nullptr;
    std::string parkBackground = "background_park", parkGround = "ground_park_long",
                cityBackground = "background_city", cityGround = "ground_city_long";
    engine::ui::Button *goalsButton = nullptr, *missionsButton = nullptr;
    engine::ui::Label *goalsObjectiveText = nullptr, *goalsCurrentText = nullptr, *currentMissionTitleAndAmountText = nullptr,
                      *currentMissionExplanationText = nullptr, *currentMissionSliderText = nullptr,
                      *currentMissionPrizeAmountText = nullptr, *totalCoinsText = nullptr;
    engine::ui::Slider* currentMissionProgressSlider = nullptr;
    Mission* currentMission = nullptr;
    Goal* currentGoal = nullptr;
    CharacterRecord* currentCharacter = nullptr;

    static constexpr engine::Color kPrizeWaits{1, 0.82f, 0, 1};

    void Start() override;
    // The environment and back rule every later Show uses (IMenuManager::DisplayEndlessPreGameMenu).
    void ShowEnvironment(EnvironmentType environment, bool canBack) {
        environmentToShow_ = environment;
        canBackToShow_ = canBack;
    }
    void Show(bool animate) override;
    void Hide() override;
    void OnBackButtonPressed() override;
    static void GoBack();

    void SetUpEnvironment();
    void SetUpObjectivePanels(CharacterRecord& character, PetRecord& pet, std::vector<Mission>& missions,
                              std::vector<Goal>& goals);
    // Opens the missions list, or pays the current mission's prize when it is reached.
    void MissionsOnClick(std::vector<Mission>* missions);
    void PlayButtonOnClick();

    static MenuEndlessPreGame& Build(engine::GameObject& area);

private:
    bool wired_ = false;

private:
    EnvironmentType environmentToShow_ = EnvironmentType::Park;
    bool canBackToShow_ = true;
};
