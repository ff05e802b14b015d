/*
 * Assembles the menus' standard widgets out of plain images, labels and buttons, with the small
 * builders reused inside the larger ones: a dialog card is a panel, a title and a round button.
 * Children get fixed names, and the lookup functions find them again by those names, so a renamed
 * child has to be renamed in its lookup too. Most positions go through Place, which puts anchor
 * and pivot at the same fraction. Two small components keep adjusting after the build: CoverParent
 * for backdrops and CoinAmountFitter for coin amounts.
 */
#include "game/ui/menu_theme.hpp"

#include <algorithm>
#include <cctype>

#include "engine/audio/audio_clip.hpp"
#include "game/services/audio_controller.hpp"
#include "game/services/game_audio_player.hpp"

namespace MenuTheme {

using engine::GameObject;
using engine::Vec2;
using namespace engine::ui;

const char* ButtonSprite(ButtonColour colour) {
    switch (colour) {
        case ButtonColour::Green: return "button_green";
        case ButtonColour::Blue: return "button_blue";
        case ButtonColour::Orange: return "button_orange";
        case ButtonColour::Red: return "button_red";
        case ButtonColour::Grey: return "button_grey";
    }
    // Reached only by a value outside the enumerators. Leaving out a default case lets the
    // compiler warn when a new colour has no sprite.
    return "button_grey";
}

GameObject& CreateScreenRoot(const std::string& name, GameObject& parent) {
    GameObject& root = CreateElement(name, parent);
    RectOf(root).Stretch();
    return root;
}

Image& CreateDimmer(const std::string& name, GameObject& parent, engine::Color colour) {
    // The full qualification matters: unqualified, the name would find this namespace's own
    // CreatePanel, whose fourth parameter is a bool instead of a colour. The zero size is a
    // placeholder, since Stretch sets the real extent.
    Image& dim = engine::ui::CreatePanel(name, parent, {0, 0}, colour);
    RectOf(dim.gameObject()).Stretch();
    return dim;
}

Image& CreatePanel(const std::string& name, GameObject& parent, Vec2 size, bool dark) {
    Image& panel = CreateImage(name, parent, size, dark ? "panel_dark" : "panel");
    // Panels stretch to any card shape; the art's rounded rim survives it.
    panel.preserveAspect = false;
    return panel;
}

Label& CreateTitle(const std::string& name, GameObject& parent, const std::string& text, float width, bool onDark) {
    Label& title = CreateLabel(name, parent, {width, kTitleSize * 1.4f}, text, kTitleSize, onDark ? kCream : kInk);
    title.bold = true;
    title.alignment = engine::TextAlign::Center;
    // Without wrapping, a long title stays on one line and shrinks instead, down to size 28.
    title.wrap = false;
    title.autoSize = true;
    title.minFontSize = 28;
    return title;
}

Label& CreateText(const std::string& name, GameObject& parent, Vec2 size, const std::string& text, float fontSize,
                  engine::Color colour, engine::TextAlign align) {
    Label& label = CreateLabel(name, parent, size, text, fontSize, colour);
    label.alignment = align;
    label.wrap = true;
    label.autoSize = true;
    label.minFontSize = 18;
    return label;
}

Button& CreateBigButton(const std::string& name, GameObject& parent, const std::string& text, ButtonColour colour,
                        const std::string& icon, Vec2 size) {
    // Only the height is raised to the touch minimum; the caller's width is kept as given.
    size.y = std::max(size.y, kMinTouchHeight);
    Image& face = CreateImage(name, parent, size, ButtonSprite(colour));
    face.preserveAspect = false;
    GameObject& o = face.gameObject();
    auto& button = o.AddComponent<Button>();
    // A locked button stays solid; its grey face says it is locked.
    button.colors.disabled = {0.85f, 0.85f, 0.85f, 1};
    button.onClick.Subscribe([] { PlayClick(); });
    float left = 36;
    if (!icon.empty()) {
        float side = size.y * 0.62f;
        Image& img = CreateIcon("Icon", o, icon, {side, side});
        RectOf(img.gameObject()).Place({0, 0.5f}, {30, 4}, {side, side});
        // The pivot on the left edge makes 30 the gap before the icon, which the caption's inset
        // below counts on.
        RectOf(img.gameObject()).pivot = {0, 0.5f};
        // The icon must not catch the press meant for the button face under it.
        img.raycastTarget = false;
        // The caption starts after the icon and a gap of 10. At the default height of 150 the icon
        // is 93 wide, so left becomes 133; without an icon it stays 36.
        left = 30 + side + 10;
    }
    // The art's face sits a little above its bottom rim; captions follow it.
    for (const char* part : {"LabelShadow", "Label"}) {
        bool shadow = std::string(part) == "LabelShadow";
        Label& label = CreateLabel(part, o, size, text, kButtonTextSize, shadow ? kInk : kWhite);
        // The shadow's opposite insets change by equal and opposite amounts: 22 and 10 become 18
        // and 14, and left grows by 3 as the right inset drops from 36 to 33. Its rect is
        // therefore moved but not resized, and both texts shrink to the same font size.
        RectOf(label.gameObject()).Stretch(left + (shadow ? 3 : 0), 22 + (shadow ? -4 : 0), 36 - (shadow ? 3 : 0),
                                          10 + (shadow ? 4 : 0));
        label.bold = true;
        label.alignment = engine::TextAlign::Center;
        label.wrap = false;
        label.autoSize = true;
        label.minFontSize = 20;
        if (shadow) label.color.a = 0.55f;
    }
    return button;
}

void SetButtonText(Button& button, const std::string& text) {
    for (auto* child : button.gameObject().transform().children()) {
        GameObject& c = child->gameObject();
        // Both captions have to change together, or the shadow would still show the old words.
        // Only direct children are searched, so a round button, which has just an icon, is left as
        // it is.
        if (c.name() == "Label" || c.name() == "LabelShadow") {
            if (auto* label = c.GetComponent<Label>()) label->SetText(text);
        }
    }
}

void SetButtonColour(Button& button, ButtonColour colour) {
    if (auto* face = button.gameObject().GetComponent<Image>()) face->sprite = ButtonSprite(colour);
}

Button& CreateRoundButton(const std::string& name, GameObject& parent, const std::string& icon, float diameter) {
    // A smaller request is enlarged, so 100 gives a 120 button with a 72 icon. Callers that lay
    // out neighbours should count on the enlarged size.
    diameter = std::max(diameter, kMinTouchHeight);
    Image& face = CreateImage(name, parent, {diameter, diameter}, "button_round");
    auto& button = face.gameObject().AddComponent<Button>();
    button.onClick.Subscribe([] { PlayClick(); });
    float side = diameter * 0.6f;
    Image& img = CreateIcon("Icon", face.gameObject(), icon, {side, side});
    RectOf(img.gameObject()).anchoredPosition = {0, 3};
    img.raycastTarget = false;
    return button;
}

Image* IconOf(Button& button) {
    for (auto* child : button.gameObject().transform().children()) {
        if (child->gameObject().name() == "Icon") return child->gameObject().GetComponent<Image>();
    }
    return nullptr;
}

Image& CreateIcon(const std::string& name, GameObject& parent, const std::string& sprite, Vec2 size) {
    Image& img = CreateImage(name, parent, size, sprite);
    img.preserveAspect = true;
    return img;
}

void CoverParent::Fit() {
    auto* rect = gameObject().GetComponent<engine::ui::RectTransform>();
    auto* parent = gameObject().transform().parent();
    // A base size of zero or less would make the divisions below meaningless, so the rect is left
    // alone.
    if (!rect || !parent || baseSize.x <= 0 || baseSize.y <= 0) return;
    const Vec2 room = engine::ui::RectTransform::MappingOf(parent->gameObject()).size;
    // The larger ratio covers both directions, and the floor of 1 keeps the art from shrinking.
    // For 2160 x 1080 art, a 2340 x 1080 parent gives about 1.083 and a picture of 2340 x 1170; a
    // 1920 x 1080 parent gives 1, and the sides run over.
    const float scale = std::max({1.0f, room.x / baseSize.x, room.y / baseSize.y});
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->sizeDelta = {baseSize.x * scale, baseSize.y * scale};
}

Image& CreateBackdrop(const std::string& name, GameObject& parent, const std::string& sprite, Vec2 size) {
    Image& img = CreateImage(name, parent, size, sprite);
    img.raycastTarget = false;
    // The size is assigned after the component is added, so a Fit made during the add would use
    // the default size. The next LateUpdate fits with the right one.
    img.gameObject().AddComponent<CoverParent>().baseSize = size;
    return img;
}

Image& CreateCardWindow(GameObject& card, Vec2 cardSize, const std::string& portraitSprite) {
    // Window geometry of the card art (420 x 588): 359 x 389, 31 below the top edge.
    const float k = cardSize.x / 420.0f;
    // The portraits spill past their own square: the window's edges meet the picture's,
    // so its frame hides the cut.
    auto& window = CreateElement("Window", card, {359 * k, 389 * k});
    Place(window, {0.5f, 1}, {0, -31 * k});
    window.AddComponent<RectMask>();
    // The portrait is as tall as the window but 30k wider, and it is centred, so the mask cuts 15k
    // from each side.
    auto& portrait = CreateIcon("Portrait", window, portraitSprite, {389 * k, 389 * k});
    Place(portrait.gameObject(), {0.5f, 0}, {0, 0});
    portrait.raycastTarget = false;
    return portrait;
}

GameObject& CreatePortraitCard(const std::string& name, GameObject& parent, const std::string& portraitSprite,
                               const std::string& caption) {
    // The card art's faint rays reach past its rim: the holder clips them.
    auto& holder = CreateElement(name, parent, {420, 588});
    holder.AddComponent<RectMask>();
    auto& card = CreateIcon("Card", holder, "card_common", {420, 588});
    card.raycastTarget = false;
    CreateCardWindow(card.gameObject(), {420, 588}, portraitSprite);
    auto& label = CreateText("Name", card.gameObject(), {340, 110}, caption, kHeadingSize, kCream);
    label.bold = true;
    label.wrap = false;
    Place(label.gameObject(), {0.5f, 0}, {0, 38});
    // Callers get the clipping holder, not the card picture inside it. CardPortrait and
    // CardCaption start their paths from this holder.
    return holder;
}

std::string CaptionCase(std::string text) {
    // The unsigned char parameter is needed because toupper is undefined for negative values,
    // which a plain char can hold. The text is converted byte by byte, so multi-byte letters are
    // not handled as whole characters.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

Image* CardPortrait(GameObject& portraitCard) {
    // The path repeats the names given in CreatePortraitCard and CreateCardWindow. An object
    // without that chain gives nullptr.
    auto* t = portraitCard.transform().Find("Card/Window/Portrait");
    return t ? t->gameObject().GetComponent<Image>() : nullptr;
}

Label* CardCaption(GameObject& portraitCard) {
    auto* t = portraitCard.transform().Find("Card/Name");
    return t ? t->gameObject().GetComponent<Label>() : nullptr;
}

engine::ui::Label& CreatePlacedText(const std::string& name, engine::GameObject& parent, engine::Vec2 size,
                                    float fontSize, engine::Vec2 anchor, engine::Vec2 offset, engine::Color colour) {
    engine::ui::Label& label = CreateText(name, parent, size, "", fontSize, colour);
    Place(label.gameObject(), anchor, offset);
    return label;
}

namespace {
// Sizes a coin amount's label to its text, so the icon on its left edge sits just
// before the first digit.
class CoinAmountFitter : public UiBehaviour<CoinAmountFitter, LayoutGroup> {
public:
    float maxWidth = 320;
    float placedX = 0;      // where the caller placed the pair
    float iconShare = 0;    // how far the label moves right to leave the icon room
    void ApplyLayout() override {
        auto* label = gameObject().GetComponent<Label>();
        if (!label) return;
        auto& rect = RectOf(gameObject());
        // The label hugs its text up to maxWidth. A text 100 wide gives a label of 100, while one
        // of 400 is held to 320 and has to shrink.
        rect.SetSizeWithCurrentAnchors(Axis::Horizontal, std::min(maxWidth, label->PreferredSize(0).x));
        // A hidden coin ("MAX") leaves the text where the pair would be.
        GameObject* coin = CoinIconOf(*label);
        // Worked out from placedX each time and not from the current position, so repeated layouts
        // do not push the label further along.
        rect.anchoredPosition.x = placedX + (coin && coin->activeSelf() ? iconShare : 0);
    }
};

constexpr float kCoinGap = 10;
}  // namespace

Label& CreateCoinAmount(const std::string& name, GameObject& parent, float height, float fontSize, Vec2 anchor,
                        Vec2 offset, engine::Color colour, float maxWidth) {
    Label& label = CreateText(name, parent, {maxWidth, height}, "", fontSize, colour);
    label.wrap = false;
    // The label's pivot follows the anchor; the icon hangs off its left edge, so the
    // fitter shifts the label right by the icon's share of the pair.
    const float icon = height * 0.9f;
    auto& fitter = label.gameObject().AddComponent<CoinAmountFitter>();
    fitter.maxWidth = maxWidth;
    fitter.placedX = offset.x;
    // With a height of 70 the icon is 63 and the pair needs 73 extra units. Anchored left, the
    // label moves the full 73; centred, it moves 36.5; anchored right, it does not move, because
    // the icon hangs off the far side.
    fitter.iconShare = (icon + kCoinGap) * (1 - anchor.x);
    // The shift is applied here too, so the pair already stands right before the first layout
    // pass.
    Place(label.gameObject(), anchor, {offset.x + fitter.iconShare, offset.y});
    auto& coin = CreateIcon("CoinIcon", label.gameObject(), "icon_coin", {icon, icon});
    auto& rect = RectOf(coin.gameObject());
    rect.anchorMin = rect.anchorMax = {0, 0.5f};
    // The pivot on the icon's right edge keeps the gap to the label at kCoinGap whatever the
    // icon's size.
    rect.pivot = {1, 0.5f};
    rect.anchoredPosition = {-kCoinGap, 0};
    coin.raycastTarget = false;
    return label;
}

GameObject* CoinIconOf(Label& amount) {
    auto* t = amount.gameObject().transform().Find("CoinIcon");
    return t ? &t->gameObject() : nullptr;
}

DialogCard CreateDialogCard(const std::string& prefix, GameObject& panel, Vec2 size, const std::string& titleName,
                            const std::string& title, float titleWidth, float titleTop, float closeDiameter) {
    DialogCard dialog;
    dialog.card = &CreatePanel(prefix + "Card", panel, size).gameObject();
    dialog.title = &CreateTitle(titleName, *dialog.card, title, titleWidth);
    // The title hangs from the card's top edge, so a negative titleTop moves it down into the
    // card.
    Place(dialog.title->gameObject(), {0.5f, 1}, {0, titleTop});
    dialog.closeButton = &CreateRoundButton(prefix + "CloseButton", *dialog.card, "icon_close", closeDiameter);
    // The positive offsets push the button 30 units out past the corner, so it overlaps the card's
    // rim.
    Place(dialog.closeButton->gameObject(), {1, 1}, {30, 30});
    return dialog;
}

void Place(GameObject& element, Vec2 anchor, Vec2 offset) {
    auto& rect = RectOf(element);
    // Sharing one fraction makes the offset a distance between matching points: {1, 1} with {-30,
    // -30} puts the element's top right corner 30 units inside its parent's. Any earlier stretch
    // or pivot is overwritten.
    rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
    rect.anchoredPosition = offset;
}

void PlayClick() {
    // Without an audio controller, or when the clip fails to load, the press is simply silent.
    if (!AudioController::Instance) return;
    engine::AudioClipRef click = engine::AudioClip::Load(GameAudioPlayer::kUiClickClip);
    if (click) AudioController::Instance->PlaySoundOneShot(click);
}

}  // namespace MenuTheme
