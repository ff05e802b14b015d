#include "game/ui/menu_pause.hpp"

#include "engine/ui/focus_navigator.hpp"
#include "game/core/irun_controller.hpp"
#include "game/core/temp_data.hpp"
#include "game/online/kw_analytics.hpp"
#include "game/ui/hud_feedback.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/menu_hud.hpp"

void MenuPause::Start() {
    if (resumeButton) resumeButton->onClick.Subscribe([this] { ResumeOnClick(); });
    if (restartButton) restartButton->onClick.Subscribe([this] { RestartOnClick(); });
    if (exitButton) exitButton->onClick.Subscribe([this] { ExitOnClick(); });
}

void MenuPause::Show(bool animate) {
    IMenu::Show(animate);
    TempData::CurrentPlayerState = PlayerState::Paused;
    // The keys start on Resume: Enter must not restart the run (the middle button).
    if (resumeButton) engine::ui::FocusNavigator::Current().SetFocus(resumeButton);
}

void MenuPause::OnBackButtonPressed() { ResumeOnClick(); }

void MenuPause::ResumeOnClick() {
    if (auto* menus = IMenuManager::Instance()) menus->PopMenu(true, true);
    // Back in the run, a 3-2-1 gives the player time to find the buttons; the HUD
    // sets her running at its end.
    MenuHUD* hud = MenuHUD::Instance();
    if (hud && hud->feedback && hud->IsPanelShowing()) {
        hud->feedback->StartCountdown();
    } else {
        TempData::CurrentPlayerState = PlayerState::Alive;
    }
}

void MenuPause::RestartOnClick() {
    if (auto* game = IRunController::Current()) game->RestartGame();
}

void MenuPause::ExitOnClick() {
    const bool stages = TempData::CurrentGameMode == GameMode::Stages;
    const std::string environment = EnumName(TempData::currentEnvironment);
    KWAnalytics::LogEvent("LevelAborted", {{"Level", stages ? TempData::currentStageNumber + 1 : 0},
                                           {"Stage", stages ? environment : environment + "Endless"}});
    if (auto* game = IRunController::Current()) game->ExitGame();
}
