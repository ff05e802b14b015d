/*
 * Queues messages and shows them one at a time, sending each answer to that message's callback.
 * The static Show calls only add to the queue; Update opens the front message when nothing is up.
 * Buttons, the close button and the back key end in FinishMsgDialog, which runs the callback and
 * then opens the next message or hides the panel. hasCurrent_ marks whether a dialog is up, and
 * the other methods rely on it.
 */
#include "game/ui/kw_msg_box.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/ui.hpp"
#include "game/progression/player_inventory.hpp"
#include "game/services/kw_ienum_utility.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/menu_theme.hpp"

using engine::ui::Button;

namespace {
std::string Upper(std::string text) {
    // The parameter is unsigned char because toupper does not accept the negative values a plain
    // char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}
}  // namespace

void KWMsgBox::Awake() {
    Publish();
    // The wallet's "Can't Afford!" and other OK messages come up as dialogs.
    PlayerInventory::showOkMessage = [](const std::string& title, const std::string& message) {
        KWMsgBox::Show(title, message);
    };
}

void KWMsgBox::OnDestroy() {
    // If Withdraw reports false, the hook is left in place; clearing it could cut off another box
    // that has installed its own.
    if (!Withdraw()) return;
    PlayerInventory::showOkMessage = nullptr;
}

void KWMsgBox::Start() {
    if (wired_) return;
    wired_ = true;
    if (buttonYes) buttonYes->onClick.Subscribe([this] { FinishMsgDialog(KWMsgBoxResponse::Yes); });
    if (buttonNo) buttonNo->onClick.Subscribe([this] { FinishMsgDialog(KWMsgBoxResponse::No); });
    if (buttonOk) buttonOk->onClick.Subscribe([this] { FinishMsgDialog(KWMsgBoxResponse::Ok); });
    // Closing goes through EscapePressed, so it gives the same kind of answer as the button on
    // view: Ok, or No for a question.
    if (buttonClose) buttonClose->onClick.Subscribe([] { EscapePressed(); });
    // A dialog that came up before Start keeps its panel.
    if (!hasCurrent_) HidePanel();
}

void KWMsgBox::Show(const std::string& title, const std::string& message) { Show(title, message, KWMsgBoxType::Ok, {}); }

void KWMsgBox::Show(const std::string& title, const std::string& message, KWMsgBoxType type) {
    Show(title, message, type, {});
}

void KWMsgBox::Show(const std::string& title, const std::string& message, KWMsgBoxType type,
                    KWMsgBoxHandler callbackHandle) {
    // Without a box the message is dropped with a warning, and its callback never runs.
    if (!Instance()) {
        engine::Log::Warning("KWMsgBox: Show() - _Instance is null!!!");
        return;
    }
    Instance()->Enqueue({Upper(title), message, type, std::move(callbackHandle), false});
}

// Messages still waiting do not count: right after a first Show this is false until Update opens
// the dialog.
bool KWMsgBox::IsShowingDialog() { return Instance() && Instance()->hasCurrent_; }

void KWMsgBox::EscapePressed() {
    if (!Instance() || !Instance()->hasCurrent_) return;
    // A question is never closed as Yes: without a visible OK button the answer is No.
    bool okShown = Instance()->buttonOk && Instance()->buttonOk->gameObject().activeInHierarchy();
    Instance()->FinishMsgDialog(okShown ? KWMsgBoxResponse::Ok : KWMsgBoxResponse::No);
}

void KWMsgBox::ShowOkDialogFromExternalRequest(const std::string& message) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t hash = message.find('#', start);
        // "A#B#C" splits into A, B and C. For the last piece hash is npos, which as a length takes
        // the rest of the text.
        pieces.push_back(message.substr(start, hash == std::string::npos ? hash : hash - start));
        if (hash == std::string::npos) break;
        start = hash + 1;
    }
    // Text without a '#' has no message part and is ignored; "A#" is shown with an empty message.
    if (pieces.size() < 2) return;
    // The platform's text is not ours: show it as written, never as markup.
    Enqueue({Upper(pieces[0]), pieces[1], KWMsgBoxType::Ok, {}, true});
}

void KWMsgBox::Enqueue(KWMsgBoxMessage message) { messageBoxQueue_.push_back(std::move(message)); }

void KWMsgBox::Update() {
    if (!hasCurrent_) {
        if (!messageBoxQueue_.empty()) {
            KWMsgBoxMessage next = std::move(messageBoxQueue_.front());
            messageBoxQueue_.pop_front();
            ShowMsgDialog(std::move(next));
            // Returning here means a back press is not read in the same update that opens the
            // dialog.
            return;
        }
        HidePanel();
        return;
    }
    if (IMenuManager::TakeBackKeyPress()) {
        FinishMsgDialog(currentMessage_.msgType == KWMsgBoxType::Ok ? KWMsgBoxResponse::Ok : KWMsgBoxResponse::No);
    }
}

void KWMsgBox::ShowMsgDialog(KWMsgBoxMessage message) {
    // The card is shrunk before the panel is switched on, so it does not flash at full size ahead
    // of the grow-in.
    if (scaleParent) scaleParent->transform().SetLocalScale({0, 0, 0});
    currentMessage_ = std::move(message);
    hasCurrent_ = true;
    if (panelParent) panelParent->SetActive(true);
    if (titleLabel) {
        // Set for each message because the labels are shared: a plain message would otherwise
        // leave markup off for the next one.
        titleLabel->richText = !currentMessage_.plainText;
        titleLabel->SetText(currentMessage_.title);
    }
    if (mainTextLabel) {
        mainTextLabel->richText = !currentMessage_.plainText;
        mainTextLabel->SetText(currentMessage_.message);
    }
    if (scaleParent) scaleParent->SetActive(true);
    bool yesNo = currentMessage_.msgType == KWMsgBoxType::YesNo;
    if (buttonOk) buttonOk->gameObject().SetActive(!yesNo);
    if (buttonYes) buttonYes->gameObject().SetActive(yesNo);
    if (buttonNo) buttonNo->gameObject().SetActive(yesNo);
    // A grow-in still waiting from the previous dialog would start a second tween on the same
    // card.
    StopAllRoutines();
    StartRoutine(IGrowIn());
}

engine::Routine KWMsgBox::IGrowIn() {
    // A stopped clock (a paused run) would leave the card at scale 0: show it at once.
    if (engine::Time::timeScale() <= 0) {
        if (scaleParent) scaleParent->transform().SetLocalScale({1, 1, 1});
        co_return;
    }
    // After this 0.1 s wait the tween takes 0.2 s, so the card is full size about 0.3 s after
    // opening.
    co_await engine::WaitForSeconds{0.1f};
    if (!scaleParent) co_return;
    KWIEnumUtility::Instance().TweenScale(scaleParent, animationTime, {1, 1, 1});
}

void KWMsgBox::FinishMsgDialog(KWMsgBoxResponse response) {
    if (!hasCurrent_) return;
    // The callback runs before the next dialog comes up, so one it queues waits its turn.
    KWMsgBoxHandler callback = currentMessage_.callBack;
    if (callback) callback(response);
    // The next message opens directly, so the panel stays up between two dialogs.
    if (!messageBoxQueue_.empty()) {
        KWMsgBoxMessage next = std::move(messageBoxQueue_.front());
        messageBoxQueue_.pop_front();
        ShowMsgDialog(std::move(next));
        return;
    }
    // Emptying the message also releases whatever its callback had captured.
    currentMessage_ = {};
    hasCurrent_ = false;
    HidePanel();
}

void KWMsgBox::HidePanel() {
    // Update calls this on each idle frame, hence the check before switching.
    if (panelParent && panelParent->activeSelf()) panelParent->SetActive(false);
}

KWMsgBox& KWMsgBox::Build(engine::Scene& scene, int sortOrder) {
    using namespace MenuTheme;
    auto& canvas = engine::ui::CreateCanvas("KWMsgBoxCanvas", sortOrder, &scene);
    // The box lives on the canvas, which stays active. On the panel it would stop updating once
    // hidden and could not open the next message.
    auto& box = canvas.AddComponent<KWMsgBox>();

    auto& panel = CreateDimmer("MsgBoxPanel", canvas).gameObject();
    auto& cardImage = MenuTheme::CreatePanel("MsgBoxCard", panel, {1120, 660});
    auto& card = cardImage.gameObject();

    auto& title = CreateTitle("MsgBoxTitle", card, "", 860);
    Place(title.gameObject(), {0.5f, 1}, {0, -50});
    auto& text = CreateText("MsgBoxText", card, {960, 280}, "", kBodySize);
    Place(text.gameObject(), {0.5f, 0.5f}, {0, 40});

    auto& yes = CreateBigButton("MsgBoxYes", card, "YES", ButtonColour::Green, "icon_check", {400, 140});
    Place(yes.gameObject(), {0.5f, 0}, {-220, 50});
    auto& no = CreateBigButton("MsgBoxNo", card, "NO", ButtonColour::Red, "icon_close", {400, 140});
    Place(no.gameObject(), {0.5f, 0}, {220, 50});
    // OK stands in the middle between the places of YES and NO; ShowMsgDialog shows either OK or
    // the pair.
    auto& ok = CreateBigButton("MsgBoxOk", card, "OK", ButtonColour::Green, "", {440, 140});
    Place(ok.gameObject(), {0.5f, 0}, {0, 50});
    auto& close = CreateRoundButton("MsgBoxClose", card, "icon_close", 130);
    Place(close.gameObject(), {1, 1}, {30, 30});

    box.panelParent = &panel;
    box.scaleParent = &card;
    box.backgroundImage = &cardImage;
    box.titleLabel = &title;
    box.mainTextLabel = &text;
    box.buttonYes = &yes;
    box.buttonNo = &no;
    box.buttonOk = &ok;
    box.buttonClose = &close;
    panel.SetActive(false);
    return box;
}
