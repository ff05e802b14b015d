#pragma once
// The menus' one look: palette, type sizes and builders for the standard panel,
// title, big art button, round icon button and screen roots. Sizes are canvas
// units of the 1920 x 1080 reference; every pressable thing is at least
// kMinTouchHeight tall so a thumb can hit it.
#include <string>

#include "engine/core/math.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/ui.hpp"

namespace MenuTheme {

// Palette (matches the art's outline colour and panel creams).
inline constexpr engine::Color kInk{0.169f, 0.114f, 0.227f, 1};        // #2b1d3a
inline constexpr engine::Color kCream{1.0f, 0.969f, 0.902f, 1};        // #fff7e6
inline constexpr engine::Color kWhite{1, 1, 1, 1};
inline constexpr engine::Color kGold{0.941f, 0.914f, 0.043f, 1};       // #F0E90B
inline constexpr engine::Color kOnGreen{0.18f, 0.62f, 0.16f, 1};       // option on
inline constexpr engine::Color kOffRed{0.85f, 0.12f, 0.10f, 1};        // option off
inline constexpr engine::Color kMuted{0.45f, 0.40f, 0.50f, 1};         // secondary text on cream
inline constexpr engine::Color kDim{0.05f, 0.03f, 0.10f, 0.62f};       // behind dialogs
inline constexpr engine::Color kBanner{0.10f, 0.10f, 0.14f, 0.96f};    // advert strip
inline constexpr engine::Color kCurrentRow{0.14f, 0.56f, 0.06f, 1};    // the current goal or mission

// Type sizes.
inline constexpr float kTitleSize = 72;
inline constexpr float kHeadingSize = 56;
inline constexpr float kButtonTextSize = 56;
inline constexpr float kBodySize = 42;
inline constexpr float kSmallSize = 32;

// Control sizes.
inline constexpr float kMinTouchHeight = 120;
inline constexpr engine::Vec2 kBigButtonSize{560, 150};
inline constexpr float kRoundButtonSize = 140;

enum class ButtonColour { Green, Blue, Orange, Red, Grey };
const char* ButtonSprite(ButtonColour colour);

// A full-screen element with no graphic (presses pass through where it has no children).
engine::GameObject& CreateScreenRoot(const std::string& name, engine::GameObject& parent);
// A full-screen translucent sheet that takes every press (under dialogs, adverts).
engine::ui::Image& CreateDimmer(const std::string& name, engine::GameObject& parent, engine::Color colour = kDim);

// A screen's start: its root under area, holding the screen's component, and the
// panel that Show and Hide switch: the full screen, or a dimmer over what lies below.
enum class PanelKind { FullScreen, Dialog };
template <typename Screen>
Screen& CreateScreen(const std::string& name, const std::string& panelName, engine::GameObject& area, PanelKind kind) {
    engine::GameObject& holder = CreateScreenRoot(name, area);
    Screen& screen = holder.AddComponent<Screen>();
    screen.Panel = kind == PanelKind::Dialog ? &CreateDimmer(panelName, holder).gameObject()
                                             : &CreateScreenRoot(panelName, holder);
    return screen;
}
// The rounded cream (or dark) card of the art.
engine::ui::Image& CreatePanel(const std::string& name, engine::GameObject& parent, engine::Vec2 size,
                               bool dark = false);
// A dialog's card, centred on its panel: the title along its top, and the round close
// button over its top right corner. Named prefix + "Card" and prefix + "CloseButton".
struct DialogCard {
    engine::GameObject* card = nullptr;
    engine::ui::Label* title = nullptr;
    engine::ui::Button* closeButton = nullptr;
};
DialogCard CreateDialogCard(const std::string& prefix, engine::GameObject& panel, engine::Vec2 size,
                            const std::string& titleName, const std::string& title, float titleWidth, float titleTop,
                            float closeDiameter = kRoundButtonSize);
// A bold heading, ink on cream panels (or light on dark ones); shrinks to fit its width.
engine::ui::Label& CreateTitle(const std::string& name, engine::GameObject& parent, const std::string& text,
                               float width, bool onDark = false);
// Body text: wraps and shrinks to fit the rect, so it never spills out of its panel.
engine::ui::Label& CreateText(const std::string& name, engine::GameObject& parent, engine::Vec2 size,
                              const std::string& text, float fontSize = kBodySize, engine::Color colour = kInk,
                              engine::TextAlign align = engine::TextAlign::Center);
// Empty body text of the given size placed at an anchor of its parent (see Place).
engine::ui::Label& CreatePlacedText(const std::string& name, engine::GameObject& parent, engine::Vec2 size,
                                    float fontSize, engine::Vec2 anchor, engine::Vec2 offset,
                                    engine::Color colour = kInk);
// An art button (button_* face) with a shadowed white caption and an optional icon on
// its left. Children: "Icon" (when given), "LabelShadow", "Label".
engine::ui::Button& CreateBigButton(const std::string& name, engine::GameObject& parent, const std::string& text,
                                    ButtonColour colour, const std::string& icon = "",
                                    engine::Vec2 size = kBigButtonSize);
// The caption of a big button (both the face and its shadow).
void SetButtonText(engine::ui::Button& button, const std::string& text);
// Swaps a button's face colour.
void SetButtonColour(engine::ui::Button& button, ButtonColour colour);
// A round button (button_round face) with an icon sprite; child "Icon".
engine::ui::Button& CreateRoundButton(const std::string& name, engine::GameObject& parent, const std::string& icon,
                                      float diameter = kRoundButtonSize);
// The "Icon" child of a big or round button (nullptr when it has none).
engine::ui::Image* IconOf(engine::ui::Button& button);
// An amount of coins: the coin icon (child "CoinIcon" of the returned label), then the
// number, so a bare number reads as coins. The label keeps the width of its text (up to
// maxWidth, past which the text shrinks), so the pair stays together whatever the
// amount; anchor and offset place the pair as Place would place one element.
engine::ui::Label& CreateCoinAmount(const std::string& name, engine::GameObject& parent, float height,
                                    float fontSize, engine::Vec2 anchor, engine::Vec2 offset,
                                    engine::Color colour = kInk, float maxWidth = 320);
// The coin icon of a label made by CreateCoinAmount (nullptr for any other label).
engine::GameObject* CoinIconOf(engine::ui::Label& amount);
// A picture kept at its aspect (icons, portraits, the logo).
engine::ui::Image& CreateIcon(const std::string& name, engine::GameObject& parent, const std::string& sprite,
                              engine::Vec2 size);
// A character card (card_common) with the portrait framed in its window and the
// name on its foot; 420 x 588 units. The portrait image is at "Card/Window/Portrait".
engine::GameObject& CreatePortraitCard(const std::string& name, engine::GameObject& parent,
                                      const std::string& portraitSprite, const std::string& caption);
// The masked window of a card_* picture of the given size, with the portrait in it
// (children "Window/Portrait"); returns the portrait.
engine::ui::Image& CreateCardWindow(engine::GameObject& card, engine::Vec2 cardSize,
                                    const std::string& portraitSprite);
// The portrait and the name label of a card made by CreatePortraitCard.
engine::ui::Image* CardPortrait(engine::GameObject& portraitCard);
engine::ui::Label* CardCaption(engine::GameObject& portraitCard);
// A card caption: the name in capitals.
std::string CaptionCase(std::string text);
// Places an element: anchor and pivot at the same fraction of the parent, offset in units.
void Place(engine::GameObject& element, engine::Vec2 anchor, engine::Vec2 offset);

// Keeps a centred picture at least its own size and grown, aspect kept, until it
// covers its parent: screens wider than the art (a 19.5:9 phone for 2:1 art) get no
// bare strips at the sides.
class CoverParent : public engine::Behaviour<CoverParent> {
public:
    engine::Vec2 baseSize{2160, 1080};
    void Fit();
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }
};
// A screen's backdrop art of the given size, centred, covering the screen (CoverParent),
// not taking presses.
engine::ui::Image& CreateBackdrop(const std::string& name, engine::GameObject& parent, const std::string& sprite,
                                  engine::Vec2 size = {2160, 1080});
// Every button press in the menus gives the click sound.
void PlayClick();

}  // namespace MenuTheme
