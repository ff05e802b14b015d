#pragma once
// The consent form of this game: an age gate, then the choice about personalised
// adverts and analytics, over the heroine's picture. The answer is stored in the
// save data ("ConsentAnswer"); on a first launch the loading scene shows it.
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "game/online/kw_consent.hpp"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

class KWConsentMenu : public engine::Behaviour<KWConsentMenu>, public KWConsentScreenBase {
public:
    engine::GameObject* parentPanel = nullptr;
    engine::GameObject* ageGateStage = nullptr;
    engine::GameObject* consentStage = nullptr;
    engine::ui::Image* nanuImage = nullptr;
    engine::GameObject* nanuCard = nullptr;
    engine::ui::Button *adultButton = nullptr, *underAgeButton = nullptr, *grantButton = nullptr,
                       *declineButton = nullptr;
    // Show the form by itself when no answer is stored (the loading scene).
    bool showOnFirstLaunch = false;
    // What would show through the form (the loading screen's logo and "Loading..."):
    // hidden while it is up, back once it is answered.
    std::vector<engine::GameObject*> hiddenWhileShown;
    // Where the form stands beside the heroine's card: the two centred as one group.
    float besideCardOffset = 0;

    void Show() override;
    void Hide() override;

    void AnswerAge(bool adultAge);
    void AnswerConsent(bool granted);

    // Points the consent service's answer at the save data.
    static void ConnectAnswerStore();

    static KWConsentMenu& Build(engine::Scene& scene, int sortOrder = 45);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool wired_ = false;
    std::vector<engine::GameObject*> hidden_;
    // Scenes overlap while one replaces another: only the screen still registered unregisters.
    static inline KWConsentMenu* current_ = nullptr;
};
