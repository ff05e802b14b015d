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

ConsentState& S() {
    static ConsentState s;
    return s;
}

int StoredAnswer() { return S().read ? S().read() : S().memoryAnswer; }
}  // namespace

bool KWConsent::IsAgeGateShowing() { return S().ageGateShowing; }
bool KWConsent::IsConsentFormShowing() { return S().formShowing; }
bool KWConsent::IsConsentFormActive() { return S().formShowing || S().ageGateShowing; }
bool KWConsent::ShouldShowConsentForm() { return StoredAnswer() == Unanswered; }
bool KWConsent::CanUpdateConsent() { return StoredAnswer() != UnderAge; }
bool KWConsent::CanCreateAdverts() { return StoredAnswer() != Unanswered; }

void KWConsent::ShowConsentForm() {
    auto& s = S();
    if (!s.screen) {
        engine::Log::Info("KWConsent:: No consent screen in this scene");
        return;
    }
    s.formShowing = true;
    s.screen->Show();
}

void KWConsent::AddAnalyticsLogListener(AnalyticsLogListener listener) { S().logListeners.push_back(std::move(listener)); }
void KWConsent::AddCreateAdvertsListener(std::function<void()> listener) {
    S().advertListeners.push_back(std::move(listener));
}

void KWConsent::SetScreen(KWConsentScreenBase* screen) { S().screen = screen; }

void KWConsent::SetAnswerStore(std::function<int()> read, std::function<void(int)> write) {
    S().read = std::move(read);
    S().write = std::move(write);
}

void KWConsent::SetAgeGateShowing(bool showing) { S().ageGateShowing = showing; }

void KWConsent::CompleteConsent(bool adultAge, bool granted) {
    auto& s = S();
    int answer = !adultAge ? UnderAge : granted ? Granted : Declined;
    if (s.write) {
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
    for (auto& l : advertListeners) l();
}

void KWConsent::ResetForTests() { S() = ConsentState{}; }
