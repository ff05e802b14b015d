/*
 * Presents adverts as panels built from the game's own UI: a banner strip, an interstitial, and a
 * rewarded advert that is a timed countdown. Build creates the canvas and fills in the component's
 * pointers, Awake registers the component with KWAdverts, and Start connects the close buttons.
 * Showing an interstitial or rewarded advert stores the caller's callbacks; CloseInterstitial or
 * FinishRewarded later hides the panel and runs them, whether a button, the countdown or the back
 * key led there.
 */
#include "game/ui/kw_advert_screens.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/ui.hpp"
#include "game/ui/kw_msg_box.hpp"
#include "game/ui/menu_theme.hpp"

using namespace engine::ui;

// The latest instance to wake replaces the one before, both as presenter and as current_;
// OnDestroy relies on the two being set together.
void KWAdvertScreens::Awake() {
    KWAdverts::SetPresenter(this);
    current_ = this;
}

void KWAdvertScreens::OnDestroy() {
    // The next scene's screens may have taken over already.
    if (current_ != this) return;
    current_ = nullptr;
    KWAdverts::SetPresenter(nullptr);
}

void KWAdvertScreens::Start() {
    // Subscribing twice would run the close handlers twice for one press.
    if (wired_) return;
    wired_ = true;
    if (interstitialCloseButton) interstitialCloseButton->onClick.Subscribe([this] { CloseInterstitial(); });
    if (rewardedCloseButton) rewardedCloseButton->onClick.Subscribe([this] { FinishRewarded(false); });
    // The banner may already be on when this scene starts, so the strip copies the service's state
    // instead of waiting for the next ShowBanner.
    if (bannerStrip) bannerStrip->SetActive(KWAdverts::IsBannerShowing());
}

void KWAdvertScreens::ShowBanner(bool show) {
    if (bannerStrip) bannerStrip->SetActive(show);
}

void KWAdvertScreens::ShowInterstitial(std::function<void()> closed) {
    interstitialClosed_ = std::move(closed);
    engine::Log::Info("KWAdvertScreens:: Interstitial shown");
    if (interstitialPanel) {
        interstitialPanel->SetActive(true);
    } else {
        // With no panel there is nothing for the player to close, so it closes at once and the
        // caller still gets its callback.
        CloseInterstitial();
    }
}

void KWAdvertScreens::CloseInterstitial() {
    if (interstitialPanel) interstitialPanel->SetActive(false);
    // The callback leaves the member before it runs. It can then open another interstitial without
    // having the new callback wiped, and a second close finds nothing left to call.
    auto closed = std::move(interstitialClosed_);
    interstitialClosed_ = nullptr;
    if (closed) closed();
}

void KWAdvertScreens::ShowRewarded(std::function<void()> rewarded, std::function<void()> failed) {
    rewarded_ = std::move(rewarded);
    failed_ = std::move(failed);
    timeLeft_ = rewardedLength;
    engine::Log::Info("KWAdvertScreens:: Rewarded shown");
    if (!rewardedPanel) {
        // Without a panel the advert counts as watched, so the reward is paid straight away.
        FinishRewarded(true);
        return;
    }
    rewardedPanel->SetActive(true);
    // Sets the text now, so the panel doesn't open with the last advert's final count.
    UpdateCountdown();
}

void KWAdvertScreens::Update() {
    if (bannerStrip && bannerStrip->activeSelf()) {
        // The service reports the banner's height in screen pixels.
        float perUnit = RectOf(*bannerStrip).PixelsPerUnit().y;
        // Converts pixels to canvas units: 165 pixels at 1.5 pixels per unit make a strip 110
        // high. The check above avoids dividing by a zero scale.
        if (perUnit > 0) RectOf(*bannerStrip).sizeDelta.y = KWAdverts::BannerHeightWithoutPadding() / perUnit;
    }
    if (!isRewardedPlaying()) return;
    // Adverts play in real time: a paused run does not stop them.
    timeLeft_ -= engine::Time::unscaledDeltaTime();
    if (timeLeft_ <= 0) {
        FinishRewarded(true);
        return;
    }
    UpdateCountdown();
}

void KWAdvertScreens::UpdateCountdown() {
    if (rewardedCountdownText) {
        // Rounds up, so 4.2 seconds left reads 5 and the text stays at 1 until the time has run
        // out. The clamp keeps a negative remainder at 0.
        int seconds = static_cast<int>(std::ceil(std::max(0.0f, timeLeft_)));
        rewardedCountdownText->SetText("Reward in " + std::to_string(seconds));
    }
}

// Ends the rewarded advert and runs at most one of its two callbacks: rewarded if watched,
// otherwise failed. Both members are cleared first, so a callback may start another advert, and
// neither can fire again for this one.
void KWAdvertScreens::FinishRewarded(bool watched) {
    if (rewardedPanel) rewardedPanel->SetActive(false);
    auto rewarded = std::move(rewarded_);
    auto failed = std::move(failed_);
    rewarded_ = failed_ = nullptr;
    engine::Log::Info(std::string("KWAdvertScreens:: Rewarded ") + (watched ? "watched" : "closed early"));
    if (watched) {
        if (rewarded) rewarded();
    } else if (failed) {
        failed();
    }
}

// Returns true when an advert was closed, which tells IMenuManager that the back key is spent and
// must not reach the screen below. A rewarded advert is checked first and closing it this way
// counts as unwatched, so its failed callback runs.
bool KWAdvertScreens::CloseOpenAdvert() {
    if (!current_) return false;
    if (current_->isRewardedPlaying()) {
        current_->FinishRewarded(false);
        return true;
    }
    if (current_->interstitialPanel && current_->interstitialPanel->activeSelf()) {
        current_->CloseInterstitial();
        return true;
    }
    return false;
}

void KWAdvertScreens::TellRewardedNotPaid() {
    // A video the player cut short gets its own message; other failures are put down to the
    // connection.
    if (KWAdverts::RewardedClosedEarly()) {
        KWMsgBox::Show("No Reward", "The video was closed before its end, so there is no reward this time.");
    } else {
        KWMsgBox::Show("Video Failed", "Please Check your connection and try again");
    }
}

KWAdvertScreens& KWAdvertScreens::Build(engine::Scene& scene, int sortOrder) {
    using namespace MenuTheme;
    auto& canvas = CreateCanvas("KWAdvertCanvas", sortOrder, &scene);
    auto& screens = canvas.AddComponent<KWAdvertScreens>();

    // The strip takes presses where it lies, as a real banner would.
    auto& strip = engine::ui::CreatePanel("AdvertBannerStrip", canvas, {0, 110}, kBanner);
    // Anchored from 0 to 1 across with no extra width, the strip spans the canvas. Its pivot on
    // the bottom edge makes it grow upwards when Update changes the height from the initial 110.
    RectOf(strip.gameObject()).anchorMin = {0, 0};
    RectOf(strip.gameObject()).anchorMax = {1, 0};
    RectOf(strip.gameObject()).pivot = {0.5f, 0};
    RectOf(strip.gameObject()).sizeDelta = {0, 110};
    auto& stripText = CreateText("AdvertBannerText", strip.gameObject(), {1400, 80},
                                 "<color=#F0E90B>AD</color>  Sweet deals every day - your advert here", kSmallSize,
                                 kCream);
    stripText.wrap = false;
    screens.bannerStrip = &strip.gameObject();
    screens.bannerCaption = &stripText.gameObject();
    strip.gameObject().SetActive(false);

    // Builds the frame both full-screen adverts share: an opaque sheet with a card holding title
    // and text. It is returned inactive, ready for the Show calls to switch on.
    auto fullScreen = [&](const char* name, const char* title, const char* text) -> engine::GameObject& {
        auto& sheet = CreateDimmer(name, canvas, {0.09f, 0.07f, 0.16f, 1}).gameObject();
        // The "Card" suffix matters: the countdown's parent is looked up below as
        // "AdvertRewardedCard".
        auto& card = MenuTheme::CreatePanel(std::string(name) + "Card", sheet, {1200, 640}, true).gameObject();
        auto& t = CreateTitle(std::string(name) + "Title", card, title, 1000, true);
        Place(t.gameObject(), {0.5f, 1}, {0, -50});
        auto& body = CreateText(std::string(name) + "Text", card, {1000, 220}, text, kBodySize, kCream);
        Place(body.gameObject(), {0.5f, 0.5f}, {0, 0});
        sheet.SetActive(false);
        return sheet;
    };
    auto& inter = fullScreen("AdvertInterstitial", "ADVERTISEMENT",
                             "This space shows an advert between runs. Close it to carry on.");
    screens.interstitialPanel = &inter;
    // The button's parent is the sheet, not the card, so it sits in the corner of the whole sheet.
    screens.interstitialCloseButton = &CreateRoundButton("AdvertInterstitialCloseButton", inter, "icon_close");
    Place(screens.interstitialCloseButton->gameObject(), {1, 1}, {-40, -40});

    auto& rewarded = fullScreen("AdvertRewarded", "REWARDED VIDEO", "Watch to the end to earn your reward.");
    screens.rewardedPanel = &rewarded;
    // The countdown belongs to the advert: on its card, under the body text.
    auto& rewardedCard = rewarded.transform().Find("AdvertRewardedCard")->gameObject();
    auto& countdown = CreateText("AdvertRewardedCountdown", rewardedCard, {800, 110}, "", kTitleSize, kGold);
    countdown.bold = true;
    Place(countdown.gameObject(), {0.5f, 0}, {0, 100});
    screens.rewardedCountdownText = &countdown;
    screens.rewardedCloseButton = &CreateRoundButton("AdvertRewardedCloseButton", rewarded, "icon_close");
    Place(screens.rewardedCloseButton->gameObject(), {1, 1}, {-40, -40});
    auto& blocker = CreateDimmer("AdvertBlocker", canvas, {0, 0, 0, 0.35f});
    screens.advertBlocker = &blocker.gameObject();
    blocker.gameObject().SetActive(false);
    return screens;
}
