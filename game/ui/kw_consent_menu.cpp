/*
 * Runs a two-step form that KWConsent drives as its screen. Awake registers the answer store and
 * the screen, Start wires the four buttons, and Show opens at the age step. The buttons go through
 * AnswerAge and AnswerConsent and end in KWConsent::CompleteConsent. Show and Hide share hidden_,
 * the list of objects to bring back afterwards.
 */
#include "game/ui/kw_consent_menu.hpp"

#include "engine/scene/scene_manager.hpp"
#include "engine/ui/ui.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/save_data.hpp"
#include "game/ui/menu_theme.hpp"

using namespace engine::ui;

namespace {
// Compared with the active scene's build index to tell the menus from the loading scene, so it
// must follow any change in the scene order.
constexpr int kMainSceneIndex = 2;

// Built on first use: a holder made during static start-up would race the save data's own statics.
SaveData::KWSaveInt& ConsentAnswer() {
    static SaveData::KWSaveInt holder("ConsentAnswer", 0);
    return holder;
}

// The gap between the heroine's card and the form beside it.
constexpr float kCardGap = 60;
// Width of both stage cards. Build also centres the group by it, so changing it moves the
// heroine's card as well.
constexpr float kStageWidth = 1100;

// With no active scene the answer is false, and the form takes its place beside the card.
bool InMainScene() {
    auto* scene = engine::SceneManager::Instance().ActiveScene();
    return scene && scene->buildIndex() == kMainSceneIndex;
}

void ShowMenuFigure(bool show) {
    if (!CharacterData::Instance) return;
    if (auto* figure = CharacterData::Instance->baseNanu.menuRenderObject.Get()) figure->SetActive(show);
}
}  // namespace

void KWConsentMenu::ConnectAnswerStore() {
    // Neither lambda captures anything: they reach the static holder, so the store stays usable
    // after this menu is destroyed.
    KWConsent::SetAnswerStore([] { return ConsentAnswer().Get(); }, [](int answer) { ConsentAnswer().Set(answer); });
}

void KWConsentMenu::Awake() {
    ConnectAnswerStore();
    KWConsent::SetScreen(this);
    current_ = this;
}

// When a new scene's menu wakes before the old one is destroyed, current_ already points to the
// new one. The old one then returns here and leaves that registration alone.
void KWConsentMenu::OnDestroy() {
    if (current_ != this) return;
    current_ = nullptr;
    KWConsent::SetScreen(nullptr);
}

void KWConsentMenu::Start() {
    // A second subscription would make one tap answer twice.
    if (!wired_) {
        wired_ = true;
        if (adultButton) adultButton->onClick.Subscribe([this] { AnswerAge(true); });
        if (underAgeButton) underAgeButton->onClick.Subscribe([this] { AnswerAge(false); });
        if (grantButton) grantButton->onClick.Subscribe([this] { AnswerConsent(true); });
        if (declineButton) declineButton->onClick.Subscribe([this] { AnswerConsent(false); });
    }
    // Build leaves showOnFirstLaunch false, so a scene that wants the form by itself must set it
    // before Start runs.
    if (showOnFirstLaunch && KWConsent::ShouldShowConsentForm()) KWConsent::ShowConsentForm();
}

void KWConsentMenu::Show() {
    if (parentPanel) parentPanel->SetActive(true);
    // The age comes first; the form only for those old enough to give consent.
    KWConsent::SetAgeGateShowing(true);
    // Both stages are reset, because an earlier showing may have ended on the consent step.
    if (ageGateStage) ageGateStage->SetActive(true);
    if (consentStage) consentStage->SetActive(false);
    const bool overMenus = InMainScene();
    if (overMenus) ShowMenuFigure(true);
    // Over the menus (asked again from the settings) the heroine's card would lie on
    // the screen below: the form stands alone, centred.
    if (nanuCard) nanuCard->SetActive(!overMenus);
    // Only x changes here; the height stays as Build placed it.
    for (auto* stage : {ageGateStage, consentStage}) {
        if (stage) RectOf(*stage).anchoredPosition.x = overMenus ? 0.0f : besideCardOffset;
    }
    // Objects that are already off are not recorded, so Hide will not switch them on. A second
    // Show finds the first one's objects off and adds no duplicates.
    for (auto* object : hiddenWhileShown) {
        if (!object || !object->activeSelf()) continue;
        object->SetActive(false);
        hidden_.push_back(object);
    }
}

void KWConsentMenu::Hide() {
    // These are plain pointers: the objects must still exist when the form closes. Clearing the
    // list makes a repeated Hide harmless.
    for (auto* object : hidden_) object->SetActive(true);
    hidden_.clear();
    if (parentPanel) parentPanel->SetActive(false);
    if (ageGateStage) ageGateStage->SetActive(false);
    if (consentStage) consentStage->SetActive(false);
}

void KWConsentMenu::AnswerAge(bool adultAge) {
    KWConsent::SetAgeGateShowing(false);
    // Under age there is no second question: the answer is completed at once as not adult and not
    // granted.
    if (!adultAge) {
        KWConsent::CompleteConsent(false, false);
        return;
    }
    if (ageGateStage) ageGateStage->SetActive(false);
    if (consentStage) consentStage->SetActive(true);
}

// The first argument is true because these buttons sit on the stage that AnswerAge(true) opens.
void KWConsentMenu::AnswerConsent(bool granted) { KWConsent::CompleteConsent(true, granted); }

KWConsentMenu& KWConsentMenu::Build(engine::Scene& scene, int sortOrder) {
    using namespace MenuTheme;
    auto& canvas = CreateCanvas("KWConsentCanvas", sortOrder, &scene);
    // The component sits on the canvas, not on the panel that is switched off below.
    auto& menu = canvas.AddComponent<KWConsentMenu>();
    // See-through, so the loading screen (or the menu) stays in view behind the form.
    auto& panel = CreateDimmer("ConsentPanel", canvas, {0.08f, 0.20f, 0.34f, 0.8f}).gameObject();
    menu.parentPanel = &panel;
    auto& nanu = CreatePortraitCard("ConsentNanuCard", panel, "portrait_cranky_nanu", "CRANKY NANU");
    menu.nanuCard = &nanu;
    // The card and the form beside it stand as one group in the middle of the screen.
    const float cardWidth = RectOf(nanu).sizeDelta.x;
    // With a card 400 wide the group is 400 + 60 + 1100 = 1560, so its left edge is at -780. The
    // card's centre falls at -580 and the form's at 230, whose right edge is then 780.
    const float groupLeft = -(cardWidth + kCardGap + kStageWidth) / 2;
    Place(nanu, {0.5f, 0.5f}, {groupLeft + cardWidth / 2, 0});
    menu.besideCardOffset = groupLeft + cardWidth + kCardGap + kStageWidth / 2;
    // The path depends on the child names inside the portrait card; if it finds nothing, nanuImage
    // stays null.
    if (auto* portrait = nanu.transform().Find("Card/Window/Portrait")) {
        menu.nanuImage = portrait->gameObject().GetComponent<Image>();
    }

    // Both stages are built at the same spot, since one replaces the other.
    auto stage = [&](const char* name, const char* title, const char* text) -> engine::GameObject& {
        auto& card = MenuTheme::CreatePanel(name, panel, {kStageWidth, 760}).gameObject();
        Place(card, {0.5f, 0.5f}, {menu.besideCardOffset, 0});
        auto& t = CreateTitle(std::string(name) + "Title", card, title, 960);
        Place(t.gameObject(), {0.5f, 1}, {0, -40});
        auto& body = CreateText(std::string(name) + "Text", card, {960, 300}, text);
        Place(body.gameObject(), {0.5f, 1}, {0, -160});
        return card;
    };
    auto& age = stage("ConsentAgeGate", "BEFORE YOU PLAY",
                      "How old are you? We ask so we only show adverts that suit your age.");
    menu.underAgeButton = &CreateBigButton("ConsentUnderAgeButton", age, "UNDER 16", ButtonColour::Blue, "",
                                           {460, 150});
    Place(menu.underAgeButton->gameObject(), {0.5f, 0}, {-250, 60});
    menu.adultButton = &CreateBigButton("ConsentAdultButton", age, "16 OR OLDER", ButtonColour::Green, "",
                                        {460, 150});
    Place(menu.adultButton->gameObject(), {0.5f, 0}, {250, 60});

    auto& form = stage("ConsentForm", "YOUR PRIVACY",
                       "Cranky Nanu Frenzy is free thanks to adverts. May we personalise them and count "
                       "anonymously how the game is played? You can change this later in Settings.");
    menu.declineButton = &CreateBigButton("ConsentDeclineButton", form, "NO, THANKS", ButtonColour::Red, "",
                                          {460, 150});
    Place(menu.declineButton->gameObject(), {0.5f, 0}, {-250, 60});
    menu.grantButton = &CreateBigButton("ConsentGrantButton", form, "YES, ALLOW", ButtonColour::Green,
                                        "icon_check", {460, 150});
    Place(menu.grantButton->gameObject(), {0.5f, 0}, {250, 60});
    menu.ageGateStage = &age;
    menu.consentStage = &form;
    panel.SetActive(false);
    return menu;
}
