/*
 * Keeps the player's privacy answer as one number and derives from it whether to ask, whether it
 * may be changed and whether adverts may be created. ShowConsentForm opens the scene's screen;
 * CompleteConsent stores the answer, closes the screen, then tells the log listeners and last the
 * advert listeners. The answer lives behind the functions given to SetAnswerStore, or in memory
 * without them.
 */
#include "game/online/kw_consent.hpp"

#include "engine/core/log.hpp"

namespace {
// Stored answer: 0 unanswered, 1 granted, 2 declined, 3 under age.
enum Answer { Unanswered = 0, Granted = 1, Declined = 2, UnderAge = 3 };

struct ConsentState {
    bool ageGateShowing = false;
    bool formShowing = false;
    int memoryAnswer = Unanswered;
    std::function<int()> read;
    std::function<void(int)> write;
    KWConsentScreenBase* screen = nullptr;
    std::vector<KWConsent::AnalyticsLogListener> logListeners;
    std::vector<std::function<void()>> advertListeners;
};

ConsentState& Consent() {
    static ConsentState s;
    return s;
}

// The store is read at every query, so a change in it shows at once.
int StoredAnswer() { return Consent().read ? Consent().read() : Consent().memoryAnswer; }
}  // namespace

bool KWConsent::IsAgeGateShowing() { return Consent().ageGateShowing; }
bool KWConsent::IsConsentFormShowing() { return Consent().formShowing; }
bool KWConsent::IsConsentFormActive() { return Consent().formShowing || Consent().ageGateShowing; }
bool KWConsent::ShouldShowConsentForm() { return StoredAnswer() == Unanswered; }
bool KWConsent::CanUpdateConsent() { return StoredAnswer() != UnderAge; }
// Declined and UnderAge count too: having answered is what matters here, not having agreed.
bool KWConsent::CanCreateAdverts() { return StoredAnswer() != Unanswered; }

void KWConsent::ShowConsentForm() {
    auto& s = Consent();
    // Leaves formShowing down, since without a screen nothing would report an answer and lower it
    // again.
    if (!s.screen) {
        engine::Log::Info("KWConsent:: No consent screen in this scene");
        return;
    }
    s.formShowing = true;
    s.screen->Show();
}

void KWConsent::AddAnalyticsLogListener(AnalyticsLogListener listener) { Consent().logListeners.push_back(std::move(listener)); }
void KWConsent::AddCreateAdvertsListener(std::function<void()> listener) {
    Consent().advertListeners.push_back(std::move(listener));
}

void KWConsent::SetScreen(KWConsentScreenBase* screen) { Consent().screen = screen; }

// Set both or neither: with write alone, the answer would go to the store while StoredAnswer still
// read memoryAnswer.
void KWConsent::SetAnswerStore(std::function<int()> read, std::function<void(int)> write) {
    Consent().read = std::move(read);
    Consent().write = std::move(write);
}

void KWConsent::SetAgeGateShowing(bool showing) { Consent().ageGateShowing = showing; }

void KWConsent::CompleteConsent(bool adultAge, bool granted) {
    auto& s = Consent();
    // Age is tested first, so granted has no effect on the stored answer of a minor. An adult who
    // refuses gives Declined, 2.
    int answer = !adultAge ? UnderAge : granted ? Granted : Declined;
    if (s.write) {
        // Stored before the listeners run, so one that asks CanCreateAdverts already gets the new
        // answer.
        s.write(answer);
    } else {
        s.memoryAnswer = answer;
    }
    s.formShowing = false;
    s.ageGateShowing = false;
    if (s.screen) s.screen->Hide();
    auto logListeners = s.logListeners;
    for (auto& l : logListeners) l("Consent", "Answer", granted ? "Granted" : adultAge ? "Declined" : "UnderAge");
    // Adverts may be created now; without consent they are the non-personalised kind.
    auto advertListeners = s.advertListeners;
    // Runs after every completed form, so a listener must cope with being called again when the
    // player changes the answer.
    for (auto& l : advertListeners) l();
}

void KWConsent::ResetForTests() { Consent() = ConsentState{}; }
