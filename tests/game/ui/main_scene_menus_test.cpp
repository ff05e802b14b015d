// The menus of the real main scene, driven by pressing buttons found by name.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "game/run/game_controller.hpp"
#include "engine/platform/files.hpp"
#include "engine/platform/os.hpp"
#include "game/ui/screenshot_utility.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/storage/settings.hpp"
#include "engine/ui/ui.hpp"
#include "game/level/segment_loader.hpp"
#include "game/run/game_scenes.hpp"
#include "game/core/temp_data.hpp"
#include "game/online/kw_adverts.hpp"
#include "game/online/kw_analytics.hpp"
#include "game/online/kw_consent.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/kw_remote_config_data.hpp"
#include "game/progression/player_inventory.hpp"
#include "game/progression/save_data.hpp"
#include "game/services/audio_controller.hpp"
#include "game/ui/ad_adjuster.hpp"
#include "game/ui/fps.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/kw_advert_screens.hpp"
#include "game/ui/kw_consent_menu.hpp"
#include "game/ui/kw_msg_box.hpp"
#include "game/ui/menu_links.hpp"
#include "game/ui/menu_main.hpp"
#include "game/ui/menu_theme.hpp"
#include "game/ui/menu_rate_me.hpp"
#include "game/ui/menu_settings.hpp"
#include "game/ui/menu_tutorial_level_failed.hpp"
#include "test_support.hpp"

namespace {

using engine::ui::FindButton;
using engine::ui::UiDriver;

// Loads the real main scene for each test and gives it the menu manager and a driver that presses
// widgets by name. The helpers cover the two things tests repeat: answering a dialog and reading a
// stored setting.
class MainSceneMenusTest : public testing_support::HeadlessTest {
protected:
    engine::Vec2 ScreenSize() const override { return {1280, 720}; }
    void SetUp() override {
        HeadlessTest::SetUp();
        MenuLinks::ResetForTests();
        LoadGameScene(GameScenes::MainScene);
        Step(2);
        manager = IMenuManager::Instance();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(manager->mainMenu, nullptr);
        driver = std::make_unique<UiDriver>(*app);
    }
    void TearDown() override {
        // The driver was built on the app, so it goes before the base class takes the app down.
        driver.reset();
        // Resets the global time scale in case a test left the game paused or slowed.
        engine::Time::SetTimeScale(1);
        HeadlessTest::TearDown();
    }
    // Waits for the dialog to grow in, then presses the answer.
    void Answer(const char* button) {
        Step(40);
        ASSERT_TRUE(KWMsgBox::IsShowingDialog());
        ASSERT_TRUE(driver->Click(button)) << button;
    }
    // A key that was never written reads as -1, so a stored 0 can be told from no entry at all.
    int Stored(const char* key) { return engine::Settings::Current().GetInt(key, -1); }

    IMenuManager* manager = nullptr;
    std::unique_ptr<UiDriver> driver;
};

TEST_F(MainSceneMenusTest, ProgressThatCannotBeSavedIsToldToThePlayerOnce) {
    // Shows that the scene brings up no dialog by itself, so the one seen later belongs to the
    // reports.
    Step(40);
    EXPECT_FALSE(KWMsgBox::IsShowingDialog());
    engine::Settings::ReportSaveProblem("settings.db cannot be written: the disk is full");
    // The same problem reported twice before any frame runs must still give a single dialog.
    engine::Settings::ReportSaveProblem("settings.db cannot be written: the disk is full");
    Step(40);
    ASSERT_TRUE(KWMsgBox::IsShowingDialog());
    auto* box = KWMsgBox::Instance();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->titleLabel, nullptr);
    EXPECT_EQ(box->titleLabel->text, "PROGRESS NOT SAVED");  // titles are shown in capitals
    ASSERT_TRUE(driver->Click("MsgBoxOk"));
    // Long enough for a second dialog to appear if the repeated report had queued one.
    Step(40);
    EXPECT_FALSE(KWMsgBox::IsShowingDialog()) << "told once";
}

TEST_F(MainSceneMenusTest, MainMenuToSettingsMuteMusicAndClose) {
    ASSERT_TRUE(manager->mainMenu->IsPanelShowing());
    ASSERT_TRUE(driver->Click("SettingsButton"));
    ASSERT_TRUE(manager->menuSettings->IsPanelShowing());
    EXPECT_TRUE(manager->mainMenu->IsPanelShowing());  // laid over, not replacing
    // A switch is a slider with two positions: 1 is sound on, 0 is muted.
    EXPECT_EQ(manager->menuSettings->musicSlider->value(), 1);

    ASSERT_TRUE(driver->Click("MusicButton"));
    EXPECT_EQ(Stored("SoundMuted"), 1);  // the music flag's key
    EXPECT_TRUE(SaveData::IsMusicMuted.Get());
    EXPECT_FALSE(SaveData::IsSFXMuted.Get());
    EXPECT_EQ(manager->menuSettings->musicSlider->value(), 0);
    EXPECT_EQ(AudioController::Instance->musicSource->volume(), 0);

    ASSERT_TRUE(driver->Click("SettingsCloseButton"));
    EXPECT_FALSE(manager->menuSettings->IsPanelShowing());
    EXPECT_TRUE(manager->mainMenu->IsPanelShowing());
    // Closing the screen must leave the stored choice alone; it was written at the press, not on
    // closing.
    EXPECT_EQ(Stored("SoundMuted"), 1);
}

TEST_F(MainSceneMenusTest, F12WritesAScreenshotIntoTheUserDataFolderAndSaysWhere) {
    struct Case {
        int year, month, day, hour, minute, second, count;
        const char* name;
    };
    // The first shot of a second has no suffix and the second gets "_2". The other row also checks
    // the zero padding: month 1, day 2 gives "01-02".
    for (Case c : {Case{2026, 12, 25, 7, 36, 14, 1, "screenshot_2026-12-25_07-36-14.png"},
                   Case{2027, 1, 2, 23, 5, 9, 2, "screenshot_2027-01-02_23-05-09_2.png"}}) {
        std::tm t{};
        // std::tm counts years from 1900 and months from 0, so 2026 becomes 126 and December
        // becomes 11.
        t.tm_year = c.year - 1900;
        t.tm_mon = c.month - 1;
        t.tm_mday = c.day;
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        t.tm_sec = c.second;
        EXPECT_EQ(ScreenShotUtility::FileNameFor(t, c.count), c.name);
    }
    engine::LogCapture log;
    // Two presses a couple of frames apart usually fall within the same second, which is when the
    // counter in the name keeps the second file from replacing the first.
    for (int shot = 0; shot < 2; ++shot) {
        driver->Press(engine::Key::F12);
        Step(2);
    }
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(engine::Files::UserDataDir())) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 can match only at the start, so this is a prefix test; other files
        // in the folder are passed over.
        if (name.rfind("screenshot_", 0) == 0 && entry.path().extension() == ".png") written.push_back(entry.path().string());
    }
    ASSERT_EQ(written.size(), 2u) << "one file per press, none overwritten";
    for (const std::string& path : written) {
        // The size rules out an empty file or one with nothing but a header.
        EXPECT_GT(std::filesystem::file_size(path), 1000u);
        EXPECT_EQ(log.Count("ScreenShotUtility:: Screenshot saved to " + path), 1) << path;
    }
}

TEST_F(MainSceneMenusTest, TheMainMenuCoversALeftRunWithItsOwnBackdrop) {
    // RestartGame needs level segments to build the run from, and they are not there in the first
    // frames after the scene loads.
    ASSERT_TRUE(StepUntil([] { return SegmentLoader::Instance && !SegmentLoader::Instance->Segments.empty(); }, 60));
    TempData::CurrentGameMode = GameMode::Endless;
    GameController::Instance()->RestartGame();
    Step(120);
    ASSERT_EQ(TempData::CurrentPlayerState, PlayerState::Alive);
    // The run is left, not reset, so its world is still in the scene and would be seen wherever
    // the backdrop failed to cover it.
    GameController::Instance()->ExitGame();  // pause, exit: the run stands frozen behind the menus
    manager->ClearToMainMenu(true);
    Step(2);
    ASSERT_TRUE(manager->mainMenu->IsPanelShowing());
    auto* backdrop = engine::ui::FindUiObject("MainMenuBackground");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_TRUE(backdrop->activeInHierarchy());
    EXPECT_EQ(backdrop->GetComponent<engine::ui::Image>()->sprite, "background_park");
    // It covers the whole screen above the banner strip: no pixel of the run shows.
    const engine::Rect r = engine::ui::RectOf(*backdrop).ScreenRect();
    const engine::Rect screen = engine::ui::RectOf(*manager->mainMenu->Panel).ScreenRect();
    // The half pixel allows for rounding when canvas units are scaled to the screen.
    EXPECT_LE(r.x, 0.5f);
    EXPECT_LE(r.y, 0.5f);
    EXPECT_GE(r.x + r.w, engine::Camera::ScreenSize().x - 0.5f);
    // The lower edge is measured against the menu's own panel and not the screen, because the
    // panel ends above the banner.
    EXPECT_GE(r.y + r.h, screen.y + screen.h - 0.5f);
}

TEST_F(MainSceneMenusTest, TheSettingsShowTheVersionTheProgramWasBuiltAs) {
    // The version is held for the whole process, so the built one is kept here and put back at the
    // end.
    const std::string built = engine::OS::AppVersion();
    engine::OS::SetAppVersion("2.7.1");
    manager->DisplaySettingsMenu();
    Step(2);
    // The screen adds the "v" itself; the stored version does not contain it.
    EXPECT_EQ(manager->menuSettings->versionText->text, "v2.7.1");
    engine::OS::SetAppVersion(built);
}

TEST_F(MainSceneMenusTest, ATapOnASwitchFlipsItLikeItsButton) {
    manager->DisplaySettingsMenu();
    Step(2);
    struct Case {
        engine::ui::Slider* slider;
        const char* key;  // the crossed keys: music under "SoundMuted"
    };
    // The keys are crossed: the music switch stores under "SoundMuted" and the effects switch
    // under "MusicMuted". Renaming either would lose the choices players have already saved.
    const Case cases[] = {{manager->menuSettings->musicSlider, "SoundMuted"},
                          {manager->menuSettings->soundSlider, "MusicMuted"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_NE(c.slider, nullptr);
        const engine::Rect r = engine::ui::RectOf(c.slider->gameObject()).ScreenRect();
        // The middle of the track, then the knob at the "on" end.
        driver->ClickAt({r.x + r.w / 2, r.y + r.h / 2});
        // The switch starts on, so the first tap mutes: the stored flag becomes 1 while the slider
        // goes to 0.
        EXPECT_EQ(Stored(c.key), 1);
        EXPECT_EQ(c.slider->value(), 0);
        // Four pixels inside the right edge is still on the track, and the tap turns the sound
        // back on.
        driver->ClickAt({r.x + r.w - 4, r.y + r.h / 2});
        EXPECT_EQ(Stored(c.key), 0);
        EXPECT_EQ(c.slider->value(), 1);
    }
    // The taps were taken by the switches and did not close the screen around them.
    EXPECT_TRUE(manager->menuSettings->IsPanelShowing());
}

TEST_F(MainSceneMenusTest, TheEffectsSwitchStoresUnderTheOtherKeyAndTheBackKeyClosesSettings) {
    manager->DisplaySettingsMenu();
    ASSERT_TRUE(driver->Click("SoundButton"));
    // Effects go under "MusicMuted", the counterpart of the music switch's "SoundMuted".
    EXPECT_EQ(Stored("MusicMuted"), 1);
    EXPECT_EQ(manager->menuSettings->soundSlider->value(), 0);
    ASSERT_TRUE(driver->Click("SoundButton"));
    EXPECT_EQ(Stored("MusicMuted"), 0);
    // Settings lie over the main menu, so one back press removes them and the menu below is still
    // showing.
    driver->Press(engine::Key::Escape);
    EXPECT_FALSE(manager->menuSettings->IsPanelShowing());
    EXPECT_TRUE(manager->mainMenu->IsPanelShowing());
}

TEST_F(MainSceneMenusTest, TenPressesOfTheVersionTurnDeveloperModeOn) {
    manager->DisplaySettingsMenu();
    auto* settings = manager->menuSettings;
    // Nine presses must leave no trace: no flag, no panel and, after a frame for a queued dialog
    // to appear, no message.
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(driver->Click("DevModeButton"));
    Step();
    EXPECT_FALSE(TempData::isDevMode);
    EXPECT_FALSE(settings->devModePanel->activeSelf());
    EXPECT_FALSE(KWMsgBox::IsShowingDialog());

    // The tenth press switches the flag and the panel at once, while the announcement needs one
    // more frame.
    ASSERT_TRUE(driver->Click("DevModeButton"));
    EXPECT_TRUE(TempData::isDevMode);
    EXPECT_TRUE(settings->devModePanel->activeSelf());
    Step();
    ASSERT_TRUE(KWMsgBox::IsShowingDialog());
    EXPECT_EQ(KWMsgBox::Instance()->currentMessage().title, "DEVELOPER MODE");
    // The dialog has to go before the options can be clicked, since it takes presses meant for the
    // screen below.
    Answer("MsgBoxOk");

    // The options switch their flags and colour their labels.
    ASSERT_TRUE(driver->Click("DevModeFPSButton"));
    EXPECT_TRUE(TempData::devModeShowFPS);
    // The option does more than set a flag: it also enables the component that shows the frame
    // rate, and a second press disables it again.
    EXPECT_TRUE(settings->frameRateComponent->enabled());
    EXPECT_TRUE(settings->frameRateComponent->fpsPanel->activeInHierarchy());
    EXPECT_EQ(settings->devModeFPSText->color, MenuTheme::kOnGreen);
    ASSERT_TRUE(driver->Click("DevModeFPSButton"));
    EXPECT_FALSE(settings->frameRateComponent->enabled());
    EXPECT_EQ(settings->devModeFPSText->color, MenuTheme::kOffRed);
    ASSERT_TRUE(driver->Click("DevModeInvincibleButton"));
    // The button is named Invincible but the flag it sets is devModeInvisible.
    EXPECT_TRUE(TempData::devModeInvisible);
    ASSERT_TRUE(driver->Click("DevModeProgressionButton"));
    EXPECT_TRUE(TempData::devModeShowProgressionArrows);
}

TEST_F(MainSceneMenusTest, DeveloperModeStaysOffWhenTheRemoteValueForbidsIt) {
    // The file has to exist before Create, which reads the remote values from it; the check after
    // it makes sure that the override arrived.
    std::ofstream(dataDir->File("remote_config.json")) << R"({"CanActivateDevMode": false})";
    KWAnalytics::Create(KWRemoteConfigData::Instance());
    ASSERT_FALSE(KWRemoteConfigData::Instance().CanActivateDevMode());
    manager->DisplaySettingsMenu();
    // Twelve presses go past the ten that would normally be enough.
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(driver->Click("DevModeButton"));
    EXPECT_FALSE(TempData::isDevMode);
    EXPECT_FALSE(manager->menuSettings->devModePanel->activeSelf());
    // Forbidden presses are not even counted, so they could not add up and take effect if the
    // value changed later.
    EXPECT_EQ(manager->menuSettings->devModeClicks, 0);
}

TEST_F(MainSceneMenusTest, LinksAskFirstAndOpenOnlyOnYes) {
    manager->DisplaySettingsMenu();
    // The last opened link outlives a test, so No is checked against the value before the press
    // and not against an empty one.
    std::string before = engine::OS::LastOpened();
    ASSERT_TRUE(driver->Click("TermsButton"));
    Answer("MsgBoxNo");
    EXPECT_EQ(engine::OS::LastOpened(), before);

    ASSERT_TRUE(driver->Click("TermsButton"));
    Answer("MsgBoxYes");
    EXPECT_EQ(engine::OS::LastOpened(), MenuLinks::Get().termsUrl);
    // Two empty strings would also compare equal above, so the link itself must be known to exist.
    EXPECT_FALSE(MenuLinks::Get().termsUrl.empty());

    ASSERT_TRUE(driver->Click("ContactButton"));
    Answer("MsgBoxYes");
    const std::string& mail = engine::OS::LastOpened();
    // Compares the start of the link only, because what follows "Model: " depends on the machine.
    // The text is percent-encoded: a space becomes %20 and each of the seven line breaks %0A.
    EXPECT_EQ(mail.rfind("mailto:support%40crankynanu.example.com?subject=What%20I%20think%20of%20Cranky%20Nanu%20Frenzy"
                         "&body=%0A%0A%0A%0A%0A%0A%0AModel%3A%20",
                         0),
              0u)
        << mail;
    // Form encoding would write spaces as '+', which mail programs show literally in a subject or
    // body.
    EXPECT_EQ(mail.find('+'), std::string::npos);
}

// Locked, the endless button says what opens it; open, it leads to the heroine select.
TEST_F(MainSceneMenusTest, EndlessOpensAtTheFourthStageAndSaysSoBefore) {
    auto& nanu = CharacterData::Instance->baseNanu;
    auto* main = manager->mainMenu;
    // Stages 3 and 4 sit on either side of the limit; 0 and 7 show that it holds further away.
    for (auto [stage, open] : {std::pair{0, false}, std::pair{3, false}, std::pair{4, true}, std::pair{7, true}}) {
        SCOPED_TRACE(stage);
        nanu.SetCurrentStage(stage);
        // Starting from Stages makes a switch to Endless visible, and proves in the locked rows
        // that the mode was not touched.
        TempData::CurrentGameMode = GameMode::Stages;
        // Showing the menu again makes the button take up the stage that was just set.
        manager->ClearToMainMenu(true);
        Step(2);
        EXPECT_EQ(main->endlessButtonIcon->sprite, open ? "icon_energy" : "icon_lock");
        EXPECT_EQ(main->endlessButton->interactable, open);
        // The click must succeed in the locked rows too: a button that is not interactable still
        // answers the press, with the explanation instead of the screen.
        ASSERT_TRUE(driver->Click("EndlessButton"));
        Step(40);
        if (open) {
            EXPECT_FALSE(KWMsgBox::IsShowingDialog());
            EXPECT_EQ(TempData::CurrentGameMode, GameMode::Endless);
            EXPECT_EQ(manager->MenuStack().back(), manager->menuCharacterSelect);
        } else {
            ASSERT_TRUE(KWMsgBox::IsShowingDialog());
            EXPECT_EQ(KWMsgBox::Instance()->currentMessage().title, "ENDLESS LOCKED");
            EXPECT_EQ(KWMsgBox::Instance()->currentMessage().message, MenuMain::kEndlessLockedText);
            EXPECT_EQ(TempData::CurrentGameMode, GameMode::Stages);
            EXPECT_EQ(manager->MenuStack().back(), static_cast<IMenu*>(main));
            ASSERT_TRUE(driver->Click("MsgBoxOk"));
            Step(40);
            // The dialog has to be gone before the next row, which checks that an open button
            // brings none.
            EXPECT_FALSE(KWMsgBox::IsShowingDialog());
        }
    }
}

TEST_F(MainSceneMenusTest, TheStagesButtonSetsTheModeAndAsksForTheCharacterScreen) {
    // Starts in the other mode, so that finding Stages afterwards is the button's doing.
    TempData::CurrentGameMode = GameMode::Endless;
    ASSERT_TRUE(driver->Click("StagesButton"));
    EXPECT_EQ(TempData::CurrentGameMode, GameMode::Stages);
    EXPECT_TRUE(manager->characterSelectIsStages);
}

TEST_F(MainSceneMenusTest, EveryWayOfClosingTheRateRequestMarksTheGameRated) {
    struct Case {
        const char* label;
        std::vector<const char*> presses;
        bool opensStore;
    };
    const Case cases[] = {
        {"close", {"RateMeCloseButton"}, false},
        {"first no", {"RateMeNoButton"}, false},
        {"second no", {"RateMeYesButton", "RateMeNoButton"}, false},
        {"second yes", {"RateMeYesButton", "RateMeYesButton"}, true},
    };
    // Whichever way the player leaves, HasRated must be set, or the request would come back; the
    // store opens only after two yeses.
    for (const auto& c : cases) {
        SaveData::HasRated.Set(false);
        // Replaces the last opened address, so a store link left by an earlier test or case cannot
        // pass for one opened now.
        engine::OS::OpenURL("about:blank");
        manager->DisplayRateMe();
        // The request must start at its first question every time, even after a case that ended on
        // the second.
        ASSERT_TRUE(manager->menuRateMe->firstStage->activeSelf()) << c.label;
        for (const char* press : c.presses) ASSERT_TRUE(driver->Click(press)) << c.label << " " << press;
        EXPECT_FALSE(manager->menuRateMe->IsPanelShowing()) << c.label;
        EXPECT_TRUE(SaveData::HasRated.Get()) << c.label;
        EXPECT_EQ(engine::OS::LastOpened() == MenuLinks::Get().storeUrl, c.opensStore) << c.label;
    }
}

TEST_F(MainSceneMenusTest, RatingWithoutABrowserSaysSoAndShowsTheAddress) {
    const std::string store = MenuLinks::Get().storeUrl;
    ASSERT_FALSE(store.empty());
    // A machine without any opener on its path.
    const char* oldPath = std::getenv("PATH");
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::string path = oldPath ? oldPath : "";
    setenv("PATH", "/nonexistent-cranky-nanu-test", 1);
    // With the dry run off the system really is asked to open the link, and the empty search path
    // makes that fail.
    engine::OS::SetDryRun(false);
    SaveData::HasRated.Set(false);
    manager->DisplayRateMe();
    ASSERT_TRUE(driver->Click("RateMeYesButton"));
    ASSERT_TRUE(driver->Click("RateMeYesButton"));
    // The dry run and the path are restored as soon as the attempt is over, before the dialog is
    // examined.
    engine::OS::SetDryRun(true);
    setenv("PATH", path.c_str(), 1);
    Step(40);
    // A failed attempt still closes the request; the message box then gives the player the address
    // to use by hand.
    EXPECT_FALSE(manager->menuRateMe->IsPanelShowing());
    ASSERT_TRUE(KWMsgBox::IsShowingDialog());
    EXPECT_EQ(KWMsgBox::Instance()->titleLabel->text, "NO BROWSER");
    EXPECT_NE(KWMsgBox::Instance()->currentMessage().message.find(store), std::string::npos);
}

TEST_F(MainSceneMenusTest, TutorialFailedShowsTheRunAndRetries) {
    TempData::SetScoreThisRun(12345);
    TempData::SetCoinsThisRun(1234);
    manager->DisplayTutorialLevelFailed();
    auto* failed = manager->menuTutorialLevelFailed;
    ASSERT_TRUE(failed->IsPanelShowing());
    // Both numbers get a comma between thousands, and the coins are led by the tag of the coin
    // picture.
    EXPECT_EQ(failed->scoreText->text, "12,345");
    EXPECT_EQ(failed->coinsText->text, "<sprite index=0> 1,234");
    // A retry starts a run only where there is a level to play.
    TempData::CurrentGameMode = GameMode::Endless;
    ASSERT_TRUE(StepUntil([] { return SegmentLoader::Instance && !SegmentLoader::Instance->Segments.empty(); }, 60));
    ASSERT_TRUE(driver->Click("RetryButton"));
    EXPECT_EQ(TempData::CurrentPlayerState, PlayerState::Alive);
}

TEST_F(MainSceneMenusTest, AnAdvertSilencesEverythingAndLeavesTheStoredSettingsAlone) {
    struct Case {
        bool musicMuted, sfxMuted;
    };
    auto* audio = AudioController::Instance;
    ASSERT_NE(audio, nullptr);
    // The rows cover nothing muted and each channel muted alone, so a restore that mixed up the
    // two channels or simply turned everything on would be caught.
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        audio->SetMusicMuted(c.musicMuted);
        audio->SetSFXMuted(c.sfxMuted);
        // Read through the crossed keys: the music choice is under "SoundMuted", the effects
        // choice under "MusicMuted".
        int music = Stored("SoundMuted"), sfx = Stored("MusicMuted");
        KWAdverts::ShowInterstitial();
        ASSERT_TRUE(KWAdverts::IsInterstitialOpen());
        EXPECT_TRUE(audio->allMutedTemporary);
        EXPECT_EQ(audio->musicSource->volume(), 0);
        for (auto* source : audio->audioPool) EXPECT_EQ(source->volume(), 0);
        // Silence during an advert is temporary. Written to the settings, it would leave the
        // player muted after a crash or exit in mid-advert.
        EXPECT_EQ(Stored("SoundMuted"), music);
        EXPECT_EQ(Stored("MusicMuted"), sfx);

        ASSERT_TRUE(driver->Click("AdvertInterstitialCloseButton"));
        EXPECT_FALSE(KWAdverts::IsInterstitialOpen());
        EXPECT_FALSE(audio->allMutedTemporary);
        EXPECT_EQ(Stored("SoundMuted"), music);
        EXPECT_EQ(Stored("MusicMuted"), sfx);
        EXPECT_EQ(SaveData::IsMusicMuted.Get(), c.musicMuted);
        EXPECT_EQ(SaveData::IsSFXMuted.Get(), c.sfxMuted);
        // Each channel returns to the player's own choice: its volume is zero exactly when that
        // row had it muted.
        EXPECT_EQ(audio->musicSource->volume() == 0, c.musicMuted);
        EXPECT_EQ(audio->audioPool.front()->volume() == 0, c.sfxMuted);
    }
}

TEST_F(MainSceneMenusTest, RewardedAdvertsPayAfterTheCountdownAndFailWhenClosedOrSetToFail) {
    KWAdverts::Create({});
    // Creation finishes some frames after Create, and a rewarded video is not ready before that.
    ASSERT_TRUE(StepUntil([] { return KWAdverts::CreationStatus() == KWAdvertCreationStatus::Created; }, 5));
    ASSERT_TRUE(KWAdverts::IsRewardedReady());
    int rewards = 0, failures = 0;
    auto show = [&] { KWAdverts::ShowRewarded([&rewards] { ++rewards; }, [&failures] { ++failures; }); };

    show();
    auto* screens = static_cast<KWAdvertScreens*>(nullptr);
    // Finds the advert screens in the active scene by type; they are not a field of the menu
    // manager.
    for (auto* s : engine::SceneManager::Instance().ActiveScene()->FindObjectsOfType<KWAdvertScreens>()) screens = s;
    ASSERT_NE(screens, nullptr);
    EXPECT_TRUE(screens->isRewardedPlaying());
    EXPECT_TRUE(AudioController::Instance->allMutedTemporary);
    // At 120 frames a second this is 4 s without a reward, and the next step reaches 6 s with one,
    // so the countdown ends somewhere between.
    Step(120 * 4);
    EXPECT_EQ(rewards, 0);
    Step(120 * 2);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(TempData::hasWatchedRewarded);
    EXPECT_FALSE(AudioController::Instance->allMutedTemporary);

    show();
    Step(10);
    // Only ten frames have passed, far short of the countdown, so closing counts as a failure and
    // the reward total stays at 1.
    ASSERT_TRUE(driver->Click("AdvertRewardedCloseButton"));
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(rewards, 1);

    // The developer option makes them fail at once.
    manager->DisplaySettingsMenu();
    manager->menuSettings->DevModeRewardedFailOnClick();
    show();
    // No frame is stepped after show(), so the failure callback has run inside the call itself.
    EXPECT_EQ(failures, 2);
    EXPECT_FALSE(screens->isRewardedPlaying());
}

TEST_F(MainSceneMenusTest, TheSoundCaptionsKeepClearOfTheirSwitches) {
    manager->DisplaySettingsMenu();
    Step(30);
    for (const char* row : {"Music", "Sound"}) {
        SCOPED_TRACE(row);
        auto* caption = engine::ui::FindLabel(std::string(row) + "Caption");
        auto* area = engine::ui::FindUiObject(std::string(row) + "SwitchButton");
        auto* card = engine::ui::FindUiObject("SettingsCard");
        ASSERT_TRUE(caption && area && card);
        const engine::Rect text = engine::ui::RectOf(caption->gameObject()).CanvasRect();
        // Uses the width of the text itself, because the label's rectangle need not end where its
        // words do.
        const float textEnd = text.x + caption->PreferredSize().x;
        // The switch's tap area covers its knob at either end.
        const engine::Rect knobs = engine::ui::RectOf(*area).CanvasRect();
        // Measured in canvas units, so the gap does not depend on the window size.
        EXPECT_GE(knobs.x - textEnd, 24.0f);
        const engine::Rect c = engine::ui::RectOf(*card).CanvasRect();
        EXPECT_LE(knobs.x + knobs.w, c.x + c.w - 40.0f) << "inside the card's rim";
    }
}

// An advert's close button and the back key do the same: the interstitial closes,
// the rewarded video ends early without its reward.
TEST_F(MainSceneMenusTest, TheBackKeyClosesAnOpenAdvertAsItsCloseButton) {
    KWAdverts::Create({});
    ASSERT_TRUE(StepUntil([] { return KWAdverts::CreationStatus() == KWAdvertCreationStatus::Created; }, 5));
    // The screen on top is remembered so that the test can tell whether the key also reached the
    // menus under the advert.
    const IMenu* top = manager->MenuStack().back();
    KWAdverts::ShowInterstitial();
    Step(10);
    ASSERT_TRUE(KWAdverts::IsInterstitialOpen());
    driver->Press(engine::Key::Escape);
    Step(10);
    EXPECT_FALSE(KWAdverts::IsInterstitialOpen());
    EXPECT_EQ(manager->MenuStack().back(), top) << "only the advert closed";

    int rewards = 0, failures = 0;
    KWAdverts::ShowRewarded([&rewards] { ++rewards; }, [&failures] { ++failures; });
    Step(10);
    // Pressed after ten frames, long before the countdown could pay.
    driver->Press(engine::Key::Escape);
    Step(10);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(rewards, 0);
    // Recorded apart from the failure callback, so that callers can tell a player who closed the
    // video from a video that could not play.
    EXPECT_TRUE(KWAdverts::RewardedClosedEarly());
    EXPECT_EQ(manager->MenuStack().back(), top);
}

// The level card's free coins: closing the video early pays nothing and says so; the
// connection message is for a video that could not play.
TEST_F(MainSceneMenusTest, ARewardedVideoClosedEarlyPaysNothingAndSaysSoPlainly) {
    KWAdverts::Create({});
    ASSERT_TRUE(StepUntil([] { return KWAdverts::CreationStatus() == KWAdvertCreationStatus::Created; }, 5));
    auto* data = CharacterData::Instance;
    ASSERT_NE(data, nullptr);
    struct Row {
        const char* label;
        bool failsToPlay;
        const char* title;
    };
    // Both rows end in the failure callback but must lead to different messages: one is the
    // player's choice, the other a fault.
    const Row rows[] = {{"closed early", false, "NO REWARD"}, {"cannot play", true, "VIDEO FAILED"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // A known balance of 10 shows up any payment, whole or partial.
        PlayerInventory::coins.Set(10);
        KWAdverts::SetRewardedFails(row.failsToPlay);
        manager->DisplayCharacterPetLevelMenu(&data->baseNanu, nullptr);
        Step(30);
        ASSERT_TRUE(driver->Click("CharPetLevelExtraCoinsButton"));
        Step(10);
        // A video that cannot play has no close button to press; its failure comes by itself.
        if (!row.failsToPlay) {
            ASSERT_TRUE(driver->Click("AdvertRewardedCloseButton"));
        }
        Step(40);
        ASSERT_TRUE(KWMsgBox::IsShowingDialog());
        EXPECT_EQ(KWMsgBox::Instance()->titleLabel->text, row.title);
        EXPECT_EQ(PlayerInventory::coins.Get(), 10);
        ASSERT_TRUE(driver->Click("MsgBoxOk"));
        Step(30);
        // Closing the level card returns to the starting screen, so the next row can open it
        // afresh.
        ASSERT_TRUE(driver->Click("CharPetLevelCloseButton"));
        Step(30);
    }
    // The setting is static and the last row left it on, which would make later rewarded videos
    // fail.
    KWAdverts::SetRewardedFails(false);
}

TEST_F(MainSceneMenusTest, TheBackKeyLeavesTheSettingsUnderThePrivacyChoices) {
    // With consent already answered, the form can only come from the button in the settings.
    KWConsent::CompleteConsent(true, true);
    manager->DisplaySettingsMenu();
    Step(30);
    ASSERT_TRUE(driver->Click("UpdateConsentButton"));
    Step(30);
    ASSERT_TRUE(KWConsent::IsConsentFormActive());
    driver->Press(engine::Key::Escape);
    Step(30);
    // The form neither closes on the back key nor lets it through; passed on, it would close the
    // settings below and leave the form over the wrong screen.
    EXPECT_TRUE(KWConsent::IsConsentFormActive()) << "the form waits for its answer";
    EXPECT_TRUE(manager->menuSettings->IsPanelShowing());
    EXPECT_EQ(manager->MenuStack().back(), static_cast<IMenu*>(manager->menuSettings));
    const char* dir = std::getenv("CRANKY_SCREENSHOT_DIR");
    auto shot = [&](const char* name) {
        // Pictures are taken only when a folder is given, so a normal run draws and writes nothing
        // here.
        if (!dir) return;
        app->RenderNow();
        EXPECT_TRUE(app->backend().SaveScreenshot(std::string(dir) + "/" + name));
    };
    shot("privacy_choices_over_settings.png");
    // The age question comes first, and the consent button can be pressed only once it has been
    // answered.
    ASSERT_TRUE(driver->Click("ConsentAdultButton"));
    ASSERT_TRUE(driver->Click("ConsentGrantButton"));
    Step(30);
    EXPECT_FALSE(KWConsent::IsConsentFormActive());
    EXPECT_TRUE(manager->menuSettings->IsPanelShowing()) << "answered, the settings are still there";
    shot("settings_after_privacy_choices.png");
}

// Asked again from the settings, the form stands alone, centred over them: no
// heroine card of its own lies on the settings panel.
TEST_F(MainSceneMenusTest, ThePrivacyChoicesStandCentredWithoutACardOverTheSettings) {
    KWConsent::CompleteConsent(true, true);
    manager->DisplaySettingsMenu();
    Step(30);
    ASSERT_TRUE(driver->Click("UpdateConsentButton"));
    Step(30);
    KWConsentMenu* form = nullptr;
    // Looks the form up by type in the active scene, since the menu manager holds no pointer to
    // it.
    for (auto* f : engine::SceneManager::Instance().ActiveScene()->FindObjectsOfType<KWConsentMenu>()) form = f;
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->nanuCard, nullptr);
    EXPECT_FALSE(form->nanuCard->activeInHierarchy());
    auto* gate = engine::ui::FindUiObject("ConsentAgeGate");
    ASSERT_NE(gate, nullptr);
    // No sideways offset from its anchor: the place left for the heroine's card on a first launch
    // is not kept here.
    EXPECT_EQ(engine::ui::RectOf(*gate).anchoredPosition.x, 0.0f);
    ASSERT_TRUE(driver->Click("ConsentAdultButton"));
    ASSERT_TRUE(driver->Click("ConsentGrantButton"));
    Step(30);
}

// Reuses the helpers of the main scene's fixture on the loading scene. SetUp calls
// HeadlessTest::SetUp directly to skip loading the main scene, so manager stays null and must not
// be used in these tests.
class LoadingSceneConsentTest : public MainSceneMenusTest {
protected:
    void SetUp() override {
        testing_support::HeadlessTest::SetUp();
        LoadGameScene(GameScenes::LoadingScene);
        Step(2);
        driver = std::make_unique<UiDriver>(*app);
        // What a first launch with a window does by itself.
        ASSERT_TRUE(KWConsent::ShouldShowConsentForm());
        KWConsent::ShowConsentForm();
        Step();
    }
};

TEST_F(LoadingSceneConsentTest, TheFirstLaunchAsksTheAgeThenConsentAndStoresTheAnswer) {
    ASSERT_TRUE(KWConsent::IsAgeGateShowing());
    ASSERT_NE(engine::ui::FindUiObject("ConsentAgeGate"), nullptr);
    ASSERT_TRUE(driver->Click("ConsentAdultButton"));
    EXPECT_FALSE(KWConsent::IsAgeGateShowing());
    EXPECT_TRUE(KWConsent::IsConsentFormShowing());
    ASSERT_TRUE(driver->Click("ConsentGrantButton"));
    // Granting consent is stored as 1, and under age, in a later test, as 3.
    EXPECT_EQ(Stored("ConsentAnswer"), 1);
    // The stored answer is what keeps the form from being asked for at the next launch.
    EXPECT_FALSE(KWConsent::ShouldShowConsentForm());
    EXPECT_FALSE(KWConsent::IsConsentFormActive());
    EXPECT_EQ(engine::ui::FindUiObject("ConsentForm"), nullptr);
}

// On a first launch the heroine's card and the form stand centred as one group, and
// neither the logo nor "Loading..." shows through them; both come back with the answer.
TEST_F(LoadingSceneConsentTest, TheFormStandsCentredWithNothingShowingThrough) {
    Step(30);
    auto* logo = engine::ui::FindUiObject("Logo");
    auto* loading = engine::ui::FindUiObject("LoadingPanel");
    // FindUiObject does not find a hidden object, so null here means hidden; the same lookup
    // succeeds at the end of the test.
    EXPECT_EQ(logo, nullptr) << "the logo is hidden under the form";
    EXPECT_EQ(loading, nullptr) << "\"Loading...\" is hidden under the form";
    auto* card = engine::ui::FindUiObject("ConsentNanuCard");
    auto* gate = engine::ui::FindUiObject("ConsentAgeGate");
    ASSERT_NE(card, nullptr);
    ASSERT_NE(gate, nullptr);
    const engine::Rect c = engine::ui::RectOf(*card).ScreenRect();
    const engine::Rect g = engine::ui::RectOf(*gate).ScreenRect();
    const float screenWidth = ScreenSize().x;
    // The group runs from the card's left edge to the form's right edge, and the mean of the two
    // must be the middle of the screen: 640 at a width of 1280.
    EXPECT_NEAR((c.x + g.x + g.w) / 2, screenWidth / 2, 2.0f) << "the group's middle";
    EXPECT_GT(g.x, c.x + c.w) << "the form beside the card, not over it";
    // Centred is not enough on its own: a group wider than the screen would be centred too, with
    // both ends cut off.
    EXPECT_GE(c.x, 0.0f);
    EXPECT_LE(g.x + g.w, screenWidth);
    const char* dir = std::getenv("CRANKY_SCREENSHOT_DIR");
    if (dir) {
        app->RenderNow();
        EXPECT_TRUE(app->backend().SaveScreenshot(std::string(dir) + "/consent_first_launch.png"));
    }
    ASSERT_TRUE(driver->Click("ConsentAdultButton"));
    ASSERT_TRUE(driver->Click("ConsentGrantButton"));
    Step(2);
    EXPECT_NE(engine::ui::FindUiObject("Logo"), nullptr);
    EXPECT_NE(engine::ui::FindUiObject("LoadingPanel"), nullptr);
}

// A player under age gets no consent question at all, and may not change the answer later from the
// settings.
TEST_F(LoadingSceneConsentTest, UnderAgeSkipsTheFormAndIsRemembered) {
    ASSERT_TRUE(driver->Click("ConsentUnderAgeButton"));
    EXPECT_EQ(Stored("ConsentAnswer"), 3);
    EXPECT_FALSE(KWConsent::IsConsentFormActive());
    EXPECT_FALSE(KWConsent::CanUpdateConsent());
}

}  // namespace

namespace {

TEST_F(MainSceneMenusTest, TheMainMenuDrawsAGreenStagesButtonAndAGreyLockedEndless) {
    // The pixels are read from the last drawn picture, so one has to be drawn first.
    app->RenderNow();
    auto sample = [this](const char* name) {
        auto* object = engine::ui::FindUiObject(name);
        EXPECT_NE(object, nullptr) << name;
        // ASSERT cannot be used in a lambda that returns a value, so a missing object is reported
        // above and a default colour returned instead of following null.
        if (!object) return engine::Color{};
        engine::Rect r = engine::ui::RectOf(*object).ScreenRect();
        // Right of the caption, on the face.
        return app->renderer().ReadPixel(static_cast<int>(r.x + r.w * 0.9f), static_cast<int>(r.y + r.h * 0.55f));
    };
    engine::Color stages = sample("StagesButton");
    // Green must lead red and blue by a fifth of the full range, which leaves room for shading on
    // the button.
    EXPECT_GT(stages.g, stages.r + 0.2f);
    EXPECT_GT(stages.g, stages.b + 0.2f);
    engine::Color endless = sample("EndlessButton");
    // Grey means the channels lie close together; blue may stray a little more than red.
    EXPECT_NEAR(endless.r, endless.g, 0.08f);
    EXPECT_NEAR(endless.g, endless.b, 0.12f);
}

}  // namespace

namespace {

TEST(AdAdjusterOffset, BannerHeightPlusTenOrNothing) {
    EXPECT_EQ(AdAdjuster::BottomOffsetFor(false, 90, 1), 0);
    EXPECT_EQ(AdAdjuster::BottomOffsetFor(true, 90, 1), 100);
    // The banner's pixels are turned into canvas units before the margin is added: 90 / (2/3) =
    // 135, plus 10 is 145.
    EXPECT_EQ(AdAdjuster::BottomOffsetFor(true, 90, 2.0f / 3.0f), 145);
}

TEST_F(MainSceneMenusTest, TheScreensStayClearOfTheBanner) {
    auto* area = engine::ui::FindUiObject("MenusArea");
    ASSERT_NE(area, nullptr);
    // The offset below would be zero without a banner, so its presence is checked first.
    ASSERT_TRUE(KWAdverts::IsBannerShowing());  // the main menu asks for it
    Step();
    EXPECT_NEAR(engine::ui::RectOf(*area).offsetMin().y, 145, 0.5f);  // 90 px at 2/3 scale, plus 10
    manager->DisplayTutorialLevelFailed();  // no banner there
    // The area is adjusted in the next frame, so the space is given back only after a step.
    Step();
    EXPECT_FALSE(KWAdverts::IsBannerShowing());
    EXPECT_EQ(engine::ui::RectOf(*area).offsetMin().y, 0);
}

}  // namespace

namespace {

TEST_F(MainSceneMenusTest, AReloadedSceneKeepsItsAdvertsConsentFormAndDialogs) {
    engine::SceneManager::Instance().LoadScene(GameScenes::MainScene);
    // LoadScene only notes the request; this carries it out at once instead of waiting for the end
    // of a frame.
    engine::SceneManager::Instance().ApplyPendingLoad();
    Step(2);
    // Asked for through Instance() again, because the fixture's pointer was taken from the first
    // load.
    ASSERT_NE(IMenuManager::Instance(), nullptr);
    KWAdverts::ShowInterstitial();
    EXPECT_TRUE(KWAdverts::IsInterstitialOpen());
    // Adverts, consent and dialogs are called through static functions but shown by objects of the
    // scene, so the reloaded objects must have taken the place of the old ones.
    EXPECT_TRUE(AudioController::Instance->allMutedTemporary);
    ASSERT_TRUE(driver->Click("AdvertInterstitialCloseButton"));
    EXPECT_FALSE(AudioController::Instance->allMutedTemporary);
    KWConsent::ShowConsentForm();
    EXPECT_TRUE(KWConsent::IsAgeGateShowing());
    KWMsgBox::Show("Still", "here");
    Step();
    EXPECT_TRUE(KWMsgBox::IsShowingDialog());
}

}  // namespace
