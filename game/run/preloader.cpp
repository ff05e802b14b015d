/*
 * Runs the start-up as one routine: a short wait, analytics, any age gate or consent form,
 * adverts, and then the first real scene. The order matters, as adverts are created only once
 * neither form is showing, and the scene loads only once their status is Created.
 */
#include "game/run/preloader.hpp"

#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/core/game_constants.hpp"
#include "game/progression/save_data.hpp"
#include "game/online/kw_adverts.hpp"
#include "game/online/kw_analytics.hpp"
#include "game/online/kw_consent.hpp"
#include "game/progression/kw_remote_config_data.hpp"

void Preloader::Awake() { StartRoutine(IStartUp()); }

engine::Routine Preloader::IStartUp() {
    co_await GameConstants::waitForOneSecondReal;
    co_await GameConstants::waitForOneSecondReal;

    KWAnalytics::Create(KWRemoteConfigData::Instance());

    while (KWConsent::IsAgeGateShowing() || KWConsent::IsConsentFormShowing()) co_await engine::WaitForNextFrame{};

    int screenWidth = 0;
    if (auto* app = engine::App::Current()) screenWidth = static_cast<int>(app->backend().ScreenSize().x);
    // Half the screen in whole pixels: 1920 gives 960, and with no current app the width is 0.
    KWAdverts::SetCustomBannerWidth(screenWidth / 2);
    engine::Log::Info("Preloader:: Screen width " + std::to_string(screenWidth));
    KWAdverts::Create({});

    while (KWAdverts::CreationStatus() != KWAdvertCreationStatus::Created) co_await engine::WaitForNextFrame{};

    KWConsent::AddAnalyticsLogListener(
        [](const std::string& event, const std::string& parameter, const std::string& value) {
            KWAnalytics::LogEvent(event, parameter, value);
        });
    KWConsent::AddCreateAdvertsListener([] {
        engine::Log::Info("KW_ADVERT:: Create Ads");
        KWAdverts::Create({});
    });
    // Consent is read when analytics reports ready, not when this callback is registered, so an
    // answer given in between still counts.
    KWAnalytics::RunWhenReady([] { KWAnalytics::SetGDPRConsent(KWConsent::CanCreateAdverts()); });

    // Build indices from GameScenes: 2 is the main scene, 1 the tutorial for a player who has not
    // completed it.
    engine::SceneManager::Instance().LoadScene(SaveData::HasCompletedInitialTutorial.Get() ? 2 : 1);
    if (loadingPanel) loadingPanel->SetActive(false);
    if (mainPanel) mainPanel->SetActive(false);
}
