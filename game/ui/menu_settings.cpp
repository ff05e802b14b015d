/*
 * Runs the settings screen: sound and music switches, web and mail links, the consent form, the
 * controls page and a hidden developer panel. Start wires the buttons once and Show refreshes what
 * may have changed in the meantime. The mute settings live in SaveData and most developer flags in
 * TempData; a click changes the stored value first, and the widgets are then repainted from it.
 * Links pass through a yes/no question before anything is opened.
 */
#include "game/ui/menu_settings.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/os.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/ui.hpp"
#include "game/core/temp_data.hpp"
#include "game/online/kw_adverts.hpp"
#include "game/online/kw_analytics.hpp"
#include "game/online/kw_consent.hpp"
#include "game/progression/kw_remote_config_data.hpp"
#include "game/progression/save_data.hpp"
#include "game/services/audio_controller.hpp"
#include "game/ui/fps.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/kw_msg_box.hpp"
#include "game/ui/menu_links.hpp"
#include "game/ui/menu_theme.hpp"
#include "game/ui/screen_parts.hpp"

using namespace engine::ui;
using ScreenParts::OnClick;

// Wires each button once; a second round would make one tap switch a setting on and straight off
// again. The round sound and music buttons share their handlers with the clear areas over the
// switches, so either way of tapping does the same.
void MenuSettings::Start() {
    if (wired_) return;
    wired_ = true;
    OnClick(closeButton, [] {
        if (auto* m = IMenuManager::Instance()) m->PopMenu(true, true);
    });
    // The address is looked up at the tap and not while wiring, so the links file is not needed
    // for this until a link is used.
    OnClick(termsButton, [] { OpenLinkAfterConfirm(MenuLinks::Get().termsUrl); });
    OnClick(privacyButton, [] { OpenLinkAfterConfirm(MenuLinks::Get().privacyUrl); });
    OnClick(contactButton, [] { OpenLinkAfterConfirm(SupportMailLink()); });
    OnClick(updateConsentButton, [] { KWConsent::ShowConsentForm(); });
    OnClick(controlsButton, [] {
        MenuTheme::PlayClick();
        if (auto* m = IMenuManager::Instance()) m->DisplayControlsMenu();
    });
    OnClick(soundButton, [this] { SoundOnClick(); });
    OnClick(musicButton, [this] { MusicOnClick(); });
    OnClick(soundSwitchButton, [this] { SoundOnClick(); });
    OnClick(musicSwitchButton, [this] { MusicOnClick(); });
    OnClick(devModeButton, [this] { DevModeOnClick(); });
    OnClick(devModeinvincibleButton, [this] { DevModeInvisibleOnClick(); });
    OnClick(devModeFPSButton, [this] { DevModeFPSOnClick(); });
    OnClick(devModeProgressionButton, [this] { DevModeProgressionOnClick(); });
    OnClick(devModeRewardedFailButton, [this] { DevModeRewardedFailOnClick(); });
    OnClick(devModeLevelEditorButton, [this] { DevModeLevelEditorOnClick(); });
    // Developer mode is kept in TempData and not in this screen, so it may already be on when the
    // screen starts.
    ShowDevPanel(TempData::isDevMode);
    UpdateDevLabels();
}

void MenuSettings::Show(bool animate) {
    IMenu::Show(animate);
    if (versionText) versionText->SetText("v" + engine::OS::AppVersion());
    // Asked again on every Show, so the button follows a change in whether consent can be updated.
    if (updateConsentButton) updateConsentButton->gameObject().SetActive(KWConsent::CanUpdateConsent());
    UpdateSoundSliders();
    ShowDevPanel(TempData::isDevMode);
}

// Draws both settings from SaveData: muted puts the switch at 0 and picks the "off" icon,
// otherwise it stands at 1 with the "on" icon. Call it after any change to the mute settings.
void MenuSettings::UpdateSoundSliders() {
    bool musicMuted = SaveData::IsMusicMuted.Get();
    bool sfxMuted = SaveData::IsSFXMuted.Get();
    // Setting the value without notifying keeps a mere repaint from reaching the slider's
    // listeners as if the player had moved it.
    if (musicSlider) musicSlider->SetValueWithoutNotify(musicMuted ? 0 : 1);
    if (soundSlider) soundSlider->SetValueWithoutNotify(sfxMuted ? 0 : 1);
    if (musicButton) {
        if (auto* icon = MenuTheme::IconOf(*musicButton)) icon->sprite = musicMuted ? "icon_music_off" : "icon_music_on";
    }
    if (soundButton) {
        if (auto* icon = MenuTheme::IconOf(*soundButton)) icon->sprite = sfxMuted ? "icon_sound_off" : "icon_sound_on";
    }
}

// Flips the saved setting. With an AudioController the change goes through it, and without one the
// value is saved directly. The repaint reads SaveData again, so it relies on the controller having
// stored the new value by then.
void MenuSettings::SoundOnClick() {
    bool muted = !SaveData::IsSFXMuted.Get();
    if (AudioController::Instance) {
        AudioController::Instance->SetSFXMuted(muted);
    } else {
        SaveData::IsSFXMuted.Set(muted);
    }
    UpdateSoundSliders();
}

// The same path as SoundOnClick, for the music setting.
void MenuSettings::MusicOnClick() {
    bool muted = !SaveData::IsMusicMuted.Get();
    if (AudioController::Instance) {
        AudioController::Instance->SetMusicMuted(muted);
    } else {
        SaveData::IsMusicMuted.Set(muted);
    }
    UpdateSoundSliders();
}

// The address is taken by value and copied into the callback, because the answer may come after
// this call has returned. An empty address is noticed only after a yes: the question is still
// asked, then a warning is logged and nothing opens.
void MenuSettings::OpenLinkAfterConfirm(std::string url) {
    KWMsgBox::Show("Are you sure?", "This will take you to a web browser, do you want to continue?",
                   KWMsgBoxType::YesNo, [url](KWMsgBoxResponse answer) {
                       if (answer != KWMsgBoxResponse::Yes) return;
                       if (url.empty()) {
                           engine::Log::Warning("MenuSettings:: no link set in links.json");
                           return;
                       }
                       engine::OS::OpenURL(url);
                   });
}

// Gathers the device, system and version details for the mail; the MenuLinks function of the same
// name puts the link together. With no support address it returns an empty string, which
// OpenLinkAfterConfirm logs instead of opening a mail without a recipient.
std::string MenuSettings::SupportMailLink() {
    const MenuLinks& links = MenuLinks::Get();
    if (links.supportEmail.empty()) return {};
    return MenuLinks::SupportMailLink(links.supportEmail, links.productName, engine::OS::DeviceModel(),
                                      engine::OS::OperatingSystem(), engine::OS::AppVersion());
}

// Counts presses on the version text until developer mode opens. Presses are not counted while the
// remote configuration forbids the mode, and once it is on the early return keeps the message and
// the analytics event from repeating.
void MenuSettings::DevModeOnClick() {
    if (TempData::isDevMode || !KWRemoteConfigData::Instance().CanActivateDevMode()) return;
    ++devModeClicks;
    // The same as devModeClicks >= kDevModePresses: if the constant were 5, the fifth press would
    // open the mode. The count is raised just before, so the current press is included.
    if (devModeClicks > kDevModePresses - 1) {
        KWMsgBox::Show("Developer Mode", "Developer Mode has now been enabled.");
        KWAnalytics::LogEvent("DevMode", "ActivatedDevMode", std::string("Activated"));
        TempData::isDevMode = true;
        ShowDevPanel(true);
    }
}

// This is the flag behind the button labelled "Invincible", whatever the method's name suggests.
void MenuSettings::DevModeInvisibleOnClick() {
    TempData::devModeInvisible = !TempData::devModeInvisible;
    UpdateDevLabels();
}

void MenuSettings::DevModeFPSOnClick() {
    TempData::devModeShowFPS = !TempData::devModeShowFPS;
    // The flag alone does not switch a counter that already exists, so the component is enabled or
    // disabled along with it.
    if (frameRateComponent) frameRateComponent->SetEnabled(TempData::devModeShowFPS);
    UpdateDevLabels();
}

void MenuSettings::DevModeProgressionOnClick() {
    TempData::devModeShowProgressionArrows = !TempData::devModeShowProgressionArrows;
    UpdateDevLabels();
}

// Unlike the other switches this flag is a member of the screen, so it has to be handed to
// KWAdverts on each change.
void MenuSettings::DevModeRewardedFailOnClick() {
    rewardedAdvertsFail = !rewardedAdvertsFail;
    KWAdverts::SetRewardedFails(rewardedAdvertsFail);
    UpdateDevLabels();
}

// Colours each option's label green when on and red when off. The flags are not watched, so every
// handler that changes one must call this afterwards.
void MenuSettings::UpdateDevLabels() {
    auto paint = [](Label* label, bool on) {
        if (label) label->color = on ? MenuTheme::kOnGreen : MenuTheme::kOffRed;
    };
    paint(devModeinvincibleText, TempData::devModeInvisible);
    paint(devModeFPSText, TempData::devModeShowFPS);
    paint(devModeProgressionText, TempData::devModeShowProgressionArrows);
    paint(devModeRewardedFailText, rewardedAdvertsFail);
}

void MenuSettings::DevModeLevelEditorOnClick() {
    engine::Log::Info("MenuSettings:: opening the level editor");
    engine::SceneManager::Instance().LoadScene("LevelEditor");
}

// Shows or hides the developer panel and moves the card to match. With the panel out, the 1160
// wide card is centred at -300 and spans -880 to 280, while the 580 wide panel is centred at 590
// and spans 300 to 880. That leaves 20 between them and centres the pair; changing either width
// means working out both positions again.
void MenuSettings::ShowDevPanel(bool show) {
    if (devModePanel) devModePanel->SetActive(show);
    // The card steps aside so both fit on the screen.
    if (card) RectOf(*card).anchoredPosition = {show ? -300.0f : 0.0f, 0};
}

namespace {
// Makes one developer switch and hands its label back through the reference, so that
// UpdateDevLabels can recolour it later. The label starts in the "off" colour. The button is added
// to a plain panel, so its click sound is subscribed here.
Button& OptionButton(const std::string& name, engine::GameObject& parent, const std::string& text, Label*& label) {
    Image& face = MenuTheme::CreatePanel(name, parent, {500, 130});
    auto& button = face.gameObject().AddComponent<Button>();
    button.onClick.Subscribe([] { MenuTheme::PlayClick(); });
    Label& l = MenuTheme::CreateText("Label", face.gameObject(), {440, 100}, text, MenuTheme::kBodySize,
                                     MenuTheme::kOffRed);
    l.bold = true;
    label = &l;
    return button;
}

// One sound row: a round icon button, its name, and an on/off switch that shows the setting.
Button& SoundRow(const std::string& prefix, engine::GameObject& parent, const std::string& caption,
                 const std::string& icon, Slider*& slider, Button*& switchButton, float y) {
    // The slider and the switch button go back to the caller through references, and the round
    // button is the return value. The y offset is measured from the top of the card, so it is
    // negative.
    auto& row = CreateElement(prefix + "Row", parent, {900, 150});
    MenuTheme::Place(row, {0.5f, 1}, {0, y});
    auto& button = MenuTheme::CreateRoundButton(prefix + "Button", row, icon);
    MenuTheme::Place(button.gameObject(), {0, 0.5f}, {40, 0});
    auto& label = MenuTheme::CreateText(prefix + "Caption", row, {400, 110}, caption, MenuTheme::kHeadingSize,
                                        MenuTheme::kInk, engine::TextAlign::Left);
    label.bold = true;
    MenuTheme::Place(label.gameObject(), {0, 0.5f}, {200, 0});
    // Clear of the longest caption, knob included, and inside the card's rim.
    auto& s = CreateSlider(prefix + "Slider", row, {200, 56});
    MenuTheme::Place(s.gameObject(), {1, 0.5f}, {-20, 0});
    // The switch shows the setting; the round button changes it.
    s.interactable = false;
    // A slider that is not interactable takes its disabled colour; making that equal to the normal
    // one keeps the switch from looking greyed out.
    s.colors.disabled = s.colors.normal;
    // The track gives up its taps so that they go to the clear area created below.
    if (auto* track = s.gameObject().GetComponent<Image>()) track->raycastTarget = false;
    slider = &s;
    // The switch itself shows no press; a clear area over it (knob included) takes the tap.
    auto& area = engine::ui::CreateImage(prefix + "SwitchButton", s.gameObject(), {240, 110}, "");
    // Fully transparent, yet still a target for taps. At 240 by 110 over a 200 by 56 slider it
    // reaches 20 past each end and 27 above and below.
    area.color = {1, 1, 1, 0};
    area.raycastTarget = true;
    MenuTheme::Place(area.gameObject(), {0.5f, 0.5f}, {0, 0});
    switchButton = &area.gameObject().AddComponent<Button>();
    return button;
}
}  // namespace

// Lays out the card and the developer panel and fills in the pointers the other methods use. Both
// the screen and the developer panel are left inactive; Show and ShowDevPanel bring them up later.
MenuSettings& MenuSettings::Build(engine::GameObject& canvas) {
    using namespace MenuTheme;
    auto& menu = CreateScreen<MenuSettings>("MenuSettings", "SettingsPanel", canvas, PanelKind::Dialog);
    auto& panel = *menu.Panel;

    const DialogCard dialog = CreateDialogCard("Settings", panel, {1160, 980}, "SettingsTitle", "SETTINGS", 800, -40);
    auto& card = *dialog.card;
    menu.card = &card;
    menu.closeButton = dialog.closeButton;

    // Each row is 150 high: this one ends at -310, and the next starts 10 lower at -320.
    menu.musicButton = &SoundRow("Music", card, "Music", "icon_music_on", menu.musicSlider, menu.musicSwitchButton, -160);
    menu.soundButton =
        &SoundRow("Sound", card, "Sound effects", "icon_sound_on", menu.soundSlider, menu.soundSwitchButton, -320);

    // Three buttons of 330 take 990 of the 1060 width, which leaves 35 between neighbours.
    auto& links = CreateElement("LinksRow", card, {1060, 140});
    Place(links, {0.5f, 1}, {0, -500});
    menu.termsButton = &CreateBigButton("TermsButton", links, "TERMS", ButtonColour::Blue, "", {330, 130});
    Place(menu.termsButton->gameObject(), {0, 0.5f}, {0, 0});
    menu.privacyButton = &CreateBigButton("PrivacyButton", links, "PRIVACY", ButtonColour::Blue, "", {330, 130});
    Place(menu.privacyButton->gameObject(), {0.5f, 0.5f}, {0, 0});
    menu.contactButton = &CreateBigButton("ContactButton", links, "SUPPORT", ButtonColour::Blue, "", {330, 130});
    Place(menu.contactButton->gameObject(), {1, 0.5f}, {0, 0});

    menu.updateConsentButton =
        &CreateBigButton("UpdateConsentButton", card, "PRIVACY CHOICES", ButtonColour::Orange, "icon_info",
                         {520, 140});
    // Centred 270 either side of the middle, the two 520 wide buttons stand 20 apart. When Show
    // hides this one, the controls button keeps its place on the right.
    Place(menu.updateConsentButton->gameObject(), {0.5f, 1}, {-270, -680});
    menu.controlsButton = &CreateBigButton("ControlsButton", card, "CONTROLS", ButtonColour::Green, "icon_settings",
                                           {520, 140});
    Place(menu.controlsButton->gameObject(), {0.5f, 1}, {270, -680});

    // The version doubles as the hidden developer switch.
    auto& dev = engine::ui::CreatePanel("DevModeButton", card, {320, 120}, engine::Color::Clear());
    // Clear of the card's rounded corner.
    Place(dev.gameObject(), {0, 0}, {70, 40});
    // The clear panel only provides an area to tap, so nothing marks the version text as a button.
    menu.devModeButton = &dev.gameObject().AddComponent<Button>();
    auto& version = CreateText("VersionText", dev.gameObject(), {300, 80}, "v", kSmallSize, kMuted,
                               engine::TextAlign::Left);
    RectOf(version.gameObject()).Stretch(10, 10, 10, 10);
    // Holds just "v" until Show writes the application's version into it.
    menu.versionText = &version;

    // A child of the panel and not of the card, so it stays put when ShowDevPanel moves the card
    // aside.
    auto& devPanelImage = MenuTheme::CreatePanel("DevModePanel", panel, {580, 820}, true);
    auto& devPanel = devPanelImage.gameObject();
    Place(devPanel, {0.5f, 0.5f}, {590, 0});
    auto& devTitle = CreateTitle("DevModeTitle", devPanel, "DEVELOPER", 500, true);
    Place(devTitle.gameObject(), {0.5f, 1}, {0, -30});
    menu.devModeinvincibleButton = &OptionButton("DevModeInvincibleButton", devPanel, "Invincible",
                                                 menu.devModeinvincibleText);
    Place(menu.devModeinvincibleButton->gameObject(), {0.5f, 1}, {0, -150});
    menu.devModeFPSButton = &OptionButton("DevModeFPSButton", devPanel, "Show FPS", menu.devModeFPSText);
    Place(menu.devModeFPSButton->gameObject(), {0.5f, 1}, {0, -300});
    menu.devModeProgressionButton =
        &OptionButton("DevModeProgressionButton", devPanel, "Level arrows", menu.devModeProgressionText);
    Place(menu.devModeProgressionButton->gameObject(), {0.5f, 1}, {0, -450});
    menu.devModeRewardedFailButton =
        &OptionButton("DevModeRewardedFailButton", devPanel, "Rewarded ads fail", menu.devModeRewardedFailText);
    Place(menu.devModeRewardedFailButton->gameObject(), {0.5f, 1}, {0, -600});
    menu.devModeLevelEditorButton =
        &CreateBigButton("DevModeLevelEditorButton", devPanel, "LEVEL EDITOR", ButtonColour::Orange, "", {460, 100});
    Place(menu.devModeLevelEditorButton->gameObject(), {0.5f, 1}, {0, -725});
    menu.devModePanel = &devPanel;
    // Start and Show switch it on again when developer mode is already active.
    devPanel.SetActive(false);

    panel.SetActive(false);
    return menu;
}
