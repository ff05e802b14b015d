#pragma once
// The game's one modal dialog: a queue of title/message pairs shown one at a time
// with OK or Yes/No, a close button, a short grow-in, and an optional callback
// that receives the answer.
#include <deque>
#include <functional>
#include <string>

#include "engine/routines/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "game/core/scene_instance.hpp"

namespace engine::ui {
class Button;
class Image;
class Label;
}  // namespace engine::ui

enum class KWMsgBoxType { YesNo = 0, Ok = 1 };
enum class KWMsgBoxResponse { Yes = 0, No = 1, Ok = 2 };
using KWMsgBoxHandler = std::function<void(KWMsgBoxResponse)>;

class KWMsgBox : public engine::Behaviour<KWMsgBox>, public SceneInstance<KWMsgBox> {
public:
    struct KWMsgBoxMessage {
        std::string title;
        std::string message;
        KWMsgBoxType msgType = KWMsgBoxType::Ok;
        KWMsgBoxHandler callBack;
        // Text that came from outside the game is shown as written, tags and all.
        bool plainText = false;
        bool empty() const { return title.empty() && message.empty() && !callBack; }
    };


    static constexpr float animationTime = 0.2f;

    engine::GameObject* panelParent = nullptr;
    engine::GameObject* scaleParent = nullptr;
    engine::ui::Image* backgroundImage = nullptr;
    engine::ui::Label* titleLabel = nullptr;
    engine::ui::Label* mainTextLabel = nullptr;
    engine::ui::Button* buttonYes = nullptr;
    engine::ui::Button* buttonNo = nullptr;
    engine::ui::Button* buttonOk = nullptr;
    engine::ui::Button* buttonClose = nullptr;

    static void Show(const std::string& title, const std::string& message);
    static void Show(const std::string& title, const std::string& message, KWMsgBoxType type);
    static void Show(const std::string& title, const std::string& message, KWMsgBoxType type,
                     KWMsgBoxHandler callbackHandle);
    static bool IsShowingDialog();
    // The close button's answer.
    static void EscapePressed();

    // From the native platform layer: "Title#Message"; pieces past the second are dropped.
    void ShowOkDialogFromExternalRequest(const std::string& message);

    const std::deque<KWMsgBoxMessage>& messageBoxQueue() const { return messageBoxQueue_; }
    const KWMsgBoxMessage& currentMessage() const { return currentMessage_; }
    bool hasCurrentMessage() const { return hasCurrent_; }

    // Builds the dialog (its own canvas above the screens) and wires its buttons.
    static KWMsgBox& Build(engine::Scene& scene, int sortOrder = 50);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void FinishMsgDialog(KWMsgBoxResponse response);

private:
    void Enqueue(KWMsgBoxMessage message);
    void ShowMsgDialog(KWMsgBoxMessage message);
    void HidePanel();
    engine::Routine IGrowIn();

    std::deque<KWMsgBoxMessage> messageBoxQueue_;
    KWMsgBoxMessage currentMessage_;
    bool hasCurrent_ = false;
    bool wired_ = false;
};
