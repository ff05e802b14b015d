/*
 * Assembles the menu objects for the main scene and for the loading scene. BuildMenus creates the
 * screens, stores them in the manager, then adds the shared pop-ups and a separate diagnostics
 * canvas. BuildLoadingMenus creates just the pop-ups and needs no manager.
 */
#include "game/ui/menus_scene.hpp"

#include <utility>

#include "engine/app/app.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/ui.hpp"
#include "game/services/audio_controller.hpp"
#include "game/ui/ad_adjuster.hpp"
#include "game/ui/fps.hpp"
#include "game/ui/screenshot_utility.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/kw_advert_screens.hpp"
#include "game/ui/kw_consent_menu.hpp"
#include "game/ui/kw_msg_box.hpp"
#include "game/ui/menu_controls.hpp"
#include "game/ui/menu_main.hpp"
#include "game/ui/menu_rate_me.hpp"
#include "game/ui/menu_settings.hpp"
#include "game/ui/menu_sprites.hpp"
#include "game/ui/menu_theme.hpp"
#include "game/ui/menu_tutorial_level_failed.hpp"

namespace MenusScene {

void BuildMenus(engine::Scene& scene, IMenuManager& manager) {
    scene.CreateObject("MenuSprites").AddComponent<MenuSprites>();
    auto& canvas = engine::ui::CreateCanvas("MenusCanvas", 10, &scene);
    // The screens' area, kept clear of the banner.
    auto& area = MenuTheme::CreateScreenRoot("MenusArea", canvas);
    canvas.AddComponent<AdAdjuster>().mainRectHolder = &engine::ui::RectOf(area);

    // The main menu alone is built inside the adjusted area here; the four screens after it hang
    // directly on the canvas.
    manager.mainMenu = &MenuMain::Build(area);
    manager.menuTutorialLevelFailed = &MenuTutorialLevelFailed::Build(canvas);
    manager.menuSettings = &MenuSettings::Build(canvas);
    manager.menuControls = &MenuControls::Build(canvas);
    manager.menuRateMe = &MenuRateMe::Build(canvas);

    KWMsgBox::Build(scene);
    KWConsentMenu::Build(scene);
    auto& adverts = KWAdvertScreens::Build(scene);
    // The manager borrows these two parts from the advert screens, so the adverts have to be built
    // first.
    manager.bannerLabel = adverts.bannerCaption;
    manager.advertBlocker = adverts.advertBlocker;

    auto& diagnostics = engine::ui::CreateCanvas("DiagnosticsCanvas", 80, &scene);
    // This writes into the settings screen, so it must come after menuSettings has been set.
    manager.menuSettings->frameRateComponent = &FPS::Build(diagnostics);
    diagnostics.AddComponent<ScreenShotUtility>();
}

void BuildLoadingMenus(engine::Scene& scene, std::vector<engine::GameObject*> hiddenUnderConsent) {
    KWMsgBox::Build(scene);
    // A headless run (tests, CI) has nobody to answer the form, and the start-up
    // waits for an answer: it is only shown where a player can see it.
    auto* app = engine::App::Current();
    auto& consent = KWConsentMenu::Build(scene);
    // Without a current app the inner test is false and the form stays enabled; an app that
    // reports headless turns it off.
    consent.showOnFirstLaunch = !(app && app->headless());
    // These are plain pointers, so the objects must stay alive for as long as the form may hide or
    // restore them.
    consent.hiddenWhileShown = std::move(hiddenUnderConsent);
    KWAdvertScreens::Build(scene);
}

}  // namespace MenusScene
