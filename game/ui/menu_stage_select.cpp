/*
 * Lays out the stages as a winding row of nodes, marks them by the heroine's progress and opens
 * the pre-game screen for a pressed one. Build makes the fixed parts and a single node; Show picks
 * the stage list, then GenerateLevelMap clones that node for the other stages, sets faces, dots
 * and the endless button, and hands the node positions to DrawTrail. Nodes, dots and painted trail
 * follow one sine curve, so NodeY, TrailY and kNodeStep have to change together. A small seeded
 * generator settles the side of the endless branch. A StageButton must be bound and given its
 * stage before a face that depends on stars is chosen.
 */
#include "game/ui/menu_stage_select.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "engine/scene/scene.hpp"
#include "engine/ui/ui.hpp"
#include "game/core/temp_data.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/objectives_manager.hpp"
#include "game/progression/stage.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/kw_msg_box.hpp"
#include "game/ui/menu_sprites.hpp"
#include "game/ui/menu_theme.hpp"
#include "game/ui/progress_screens.hpp"

using namespace engine::ui;

// Fills the table for a subtractive generator: a first value derived from the seed goes to slot
// 55, a chain of differences fills slots 1 to 54, and four mixing passes follow. The same seed
// gives the same sequence, which the map relies on when it is rebuilt.
SubtractiveRandom::SubtractiveRandom(int seed) {
    constexpr int kSeed = 161803398;
    // The absolute value of INT_MIN does not fit an int, so that seed is replaced by INT_MAX.
    // Otherwise the sign is dropped: seeds 5 and -5 give the same sequence.
    const int subtraction = (seed == INT_MIN) ? INT_MAX : std::abs(seed);
    int mj = kSeed - subtraction;
    seedArray_[55] = mj;
    int mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so the index visits slots 1 to 54 once each in scattered
        // order: 21, 42, 8, 29 and so on. Slot 0 stays out of use.
        const int ii = (21 * i) % 55;
        seedArray_[ii] = mk;
        mk = mj - mk;
        if (mk < 0) mk += INT_MAX;
        mj = seedArray_[ii];
    }
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            // The partner lies 31 slots ahead, wrapped into 1 to 55: slot 1 pairs with 32, slot 25
            // with 1. The update is in place, so later slots already see changed values and the
            // loop order is part of the sequence.
            seedArray_[i] -= seedArray_[1 + (i + 30) % 55];
            if (seedArray_[i] < 0) seedArray_[i] += INT_MAX;
        }
    }
}

// Steps two cursors round slots 1 to 55, takes the difference of their values and writes it back
// at the first cursor, so each call changes what later calls return.
int SubtractiveRandom::Sample() {
    if (++inext_ >= 56) inext_ = 1;
    if (++inextp_ >= 56) inextp_ = 1;
    int value = seedArray_[inext_] - seedArray_[inextp_];
    // Keeps the result below INT_MAX, so the fraction formed in Next stays under 1 and the upper
    // bound is not reached.
    if (value == INT_MAX) --value;
    if (value < 0) value += INT_MAX;
    seedArray_[inext_] = value;
    return value;
}

// Scales a sample to minValue inclusive up to maxValue exclusive. Next(0, 101) gives 0 to 100: a
// sample at half of INT_MAX becomes 50.5 and is cut to 50.
int SubtractiveRandom::Next(int minValue, int maxValue) {
    const double range = static_cast<double>(maxValue) - minValue;
    return static_cast<int>(Sample() * (1.0 / INT_MAX) * range) + minValue;
}

// Looks the parts up by child name, so the names given in Build must match these strings. Button
// and Image come from the node's own object. A missing arrow or glow becomes null, while the label
// and line pointers keep their earlier value when the child is not found.
void StageButton::Bind() {
    auto child = [this](const char* name) -> engine::GameObject* {
        auto* t = gameObject().transform().Find(name);
        return t ? &t->gameObject() : nullptr;
    };
    button = gameObject().GetComponent<Button>();
    panelImage = gameObject().GetComponent<Image>();
    currentArrow = child("Arrow");
    currentBackEffect = child("Glow");
    if (auto* l = child("Label")) levelText = l->GetComponent<Label>();
    if (auto* up = child("LineUp")) endlessLineUp = up->GetComponent<Image>();
    if (auto* down = child("LineDown")) endlessLineDown = down->GetComponent<Image>();
}

void StageButton::OnEnable() {
    // A fresh clone still points at its original's children until it binds its own.
    Bind();
    // Both endless lines start hidden; GenerateLevelMap shows one of them again on the fifth node
    // only.
    if (endlessLineUp) endlessLineUp->gameObject().SetActive(false);
    if (endlessLineDown) endlessLineDown->gameObject().SetActive(false);
}

namespace {
// Falls back to the default sprite names when no MenuSprites component is alive, so the nodes can
// be given faces without one.
const MenuSprites& Sprites() {
    static const MenuSprites defaults;
    return MenuSprites::Instance ? *MenuSprites::Instance : defaults;
}
// The one place where a node's look and its press state are set together, so a face cannot
// disagree with whether the node can be pressed. Parts that were not found are skipped.
void Face(StageButton& b, bool arrow, const std::string& sprite, bool locked) {
    if (b.currentArrow) b.currentArrow->SetActive(arrow);
    if (b.currentBackEffect) b.currentBackEffect->SetActive(arrow);
    // Every node carries its number; a locked one too, so the player sees how far it is.
    if (b.levelText) {
        b.levelText->gameObject().SetActive(true);
        // Dark on the current node: white is lost in its bright glow.
        b.levelText->color = locked  ? engine::Color{0.93f, 0.92f, 0.96f, 1}
                             : arrow ? MenuTheme::kInk
                                     : MenuTheme::kWhite;
    }
    if (b.panelImage) b.panelImage->sprite = sprite;
    // A locked node takes no press; a tap on it says what opens it (onLockedClick).
    if (b.button) b.button->interactable = !locked;
    b.locked = locked;
}
}  // namespace

// Current and reached nodes use the same open sprite; only the arrow, the glow and the label
// colour tell them apart.
void StageButton::SetCurrent() { Face(*this, true, Sprites().stageButtonCurrent, false); }
void StageButton::SetLocked() { Face(*this, false, Sprites().stageButtonLocked, true); }
void StageButton::SetReached() { Face(*this, false, Sprites().stageButtonCurrent, false); }
void StageButton::SetCompleted() {
    // No stage counts as no stars, and both 0 and 1 star end up with the one-star face.
    // SetBehindTheFurthest therefore checks for at least one star before it calls this.
    const int stars = stage ? stage->StarsCollected() : 0;
    const auto& s = Sprites();
    std::string face = s.stageButtonCompletedOneStar;
    if (stars >= 3) {
        face = s.stageButtonCompletedThreeStar;
    } else if (stars == 2) {
        face = s.stageButtonCompletedTwoStar;
    }
    Face(*this, false, face, false);
}
// Reads the stars from stage, so stage must be set first; without one the node shows as merely
// reached.
void StageButton::SetBehindTheFurthest() {
    // Open since a run on it ended, but done (tick and stars) only once passed.
    if (stage && stage->StarsCollected() > 0) {
        SetCompleted();
    } else {
        SetReached();
    }
}

// Places dots on the straight line between two circles, measured from rim to rim. With centres 117
// apart, radii 40 and 43 and pitch 10 the gap is 34, giving 3 dots at about 45.7, 57 and 68.3 from
// the start. Nothing is returned when the gap is narrower than a dot or the pitch is not positive.
std::vector<engine::Vec2> MenuStageSelect::PathDotPositions(engine::Vec2 from, float fromRadius, engine::Vec2 to,
                                                            float toRadius, float pitch) {
    const engine::Vec2 d{to.x - from.x, to.y - from.y};
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    const float gap = length - fromRadius - toRadius;
    std::vector<engine::Vec2> dots;
    if (length <= 0 || gap < kDotSize || pitch <= 0) return dots;
    const int count = std::max(1, static_cast<int>(gap / pitch));
    const engine::Vec2 dir{d.x / length, d.y / length};
    for (int i = 0; i < count; ++i) {
        // Each dot sits in the middle of its share of the gap, so the space left at the two rims
        // is equal.
        const float along = fromRadius + gap * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        dots.push_back({from.x + dir.x * along, from.y + dir.y * along});
    }
    return dots;
}

// Heights repeat every four nodes: middle, up, middle, down. These are the values of TrailY at
// whole node steps, which is what puts the nodes on the trail. The double modulo keeps a negative
// j in range: -1 becomes 3.
float MenuStageSelect::NodeY(int j) {
    static constexpr float kPattern[4] = {0, 1, 0, -1};
    return kWave * kPattern[((j % 4) + 4) % 4];
}

// One node step is a quarter of a wave. At firstX the height is 0, one step on it is kWave, two
// steps on it is 0 again.
float MenuStageSelect::TrailY(float x, float firstX) {
    return kWave * std::sin(std::numbers::pi_v<float> * 0.5f * (x - firstX) / kNodeStep);
}

// Spaces points evenly by length along the curve rather than by x, since equal steps in x would
// spread them out on the steep parts. A keepOff above 0 gives dots between two nodes, clear of
// both; 0 gives overlapping stamps for the painted trail.
std::vector<engine::Vec2> MenuStageSelect::TrailPositions(float fromX, float toX, float firstX, float keepOff,
                                                          float pitch) {
    std::vector<engine::Vec2> points;
    if (pitch <= 0 || toX <= fromX) return points;
    // The curve as a fine polyline with its running length.
    constexpr int kSteps = 128;
    std::vector<engine::Vec2> line;
    std::vector<float> along{0};
    for (int i = 0; i <= kSteps; ++i) {
        const float x = fromX + (toX - fromX) * static_cast<float>(i) / kSteps;
        line.push_back({x, TrailY(x, firstX)});
        if (i > 0) {
            const float dx = line[i].x - line[i - 1].x, dy = line[i].y - line[i - 1].y;
            along.push_back(along.back() + std::sqrt(dx * dx + dy * dy));
        }
    }
    const engine::Vec2 a = line.front(), b = line.back();
    auto farFromEnds = [&](engine::Vec2 p) {
        return std::hypot(p.x - a.x, p.y - a.y) > keepOff && std::hypot(p.x - b.x, p.y - b.y) > keepOff;
    };
    // The stretch outside both end circles, by length along the curve.
    float start = -1, end = -1;
    // Takes the first and the last sample outside both circles. Lengths are never negative, so -1
    // can stand for "none found"; if it is still there afterwards, the circles cover the whole
    // curve and no points are returned.
    for (int i = 0; i <= kSteps; ++i) {
        if (!farFromEnds(line[i])) continue;
        if (start < 0) start = along[i];
        end = along[i];
    }
    if (start < 0) return points;
    const float gap = end - start;
    const bool ends = keepOff <= 0;
    // Rounding up keeps stamps no further apart than the pitch, so the band has no holes; rounding
    // down keeps dots no closer than the pitch. For a gap of 100 and a pitch of 30, stamps fall at
    // 0, 25, 50, 75 and 100 of the gap, dots at 16.7, 50 and 83.3.
    const int count = ends ? std::max(1, static_cast<int>(std::ceil(gap / pitch))) : static_cast<int>(gap / pitch);
    if (!ends && (gap < kDotSize || count < 1)) return points;
    // Finds the polyline segment that holds length s and interpolates inside it. A segment of no
    // length gives t = 0 instead of a division by zero.
    auto pointAt = [&](float s) {
        size_t i = 1;
        while (i < along.size() - 1 && along[i] < s) ++i;
        const float t = along[i] > along[i - 1] ? (s - along[i - 1]) / (along[i] - along[i - 1]) : 0;
        return engine::Vec2{line[i - 1].x + (line[i].x - line[i - 1].x) * t,
                            line[i - 1].y + (line[i].y - line[i - 1].y) * t};
    };
    for (int i = 0; i < count + (ends ? 1 : 0); ++i) {
        // With ends the stamps run from end to end; without, dots sit mid-interval.
        const float f = ends ? static_cast<float>(i) / count : (static_cast<float>(i) + 0.5f) / count;
        points.push_back(pointAt(start + gap * f));
    }
    return points;
}

const char* const MenuStageSelect::kEndlessLockedTitle = "Endless Locked";
// The numbers in this text go with the reached <= 3 test in GenerateLevelMap; change both
// together.
const char* const MenuStageSelect::kEndlessLockedText =
    "Endless runs open when you reach stage 5: play stages 1 to 4 first.";

// Both numbers count from 1. With stage 2 the furthest, stage 3 gets "Play stage 2 to open stage
// 3.", while stage 6 gets the longer text about opening stages in turn.
std::pair<std::string, std::string> MenuStageSelect::LockedStageMessage(int stageNumber, int furthestStageNumber) {
    const std::string title = "Stage " + std::to_string(stageNumber) + " Locked";
    const std::string furthest = std::to_string(furthestStageNumber);
    if (stageNumber == furthestStageNumber + 1) {
        return {title, "Play stage " + furthest + " to open stage " + std::to_string(stageNumber) + "."};
    }
    return {title, "Stages open one after another: play stage " + furthest + ", then each next stage, to reach stage " +
                       std::to_string(stageNumber) + "."};
}

namespace {
// The endless button's size and its distance above or below the fifth node.
constexpr float kEndlessSize = 86, kEndlessOffset = 117;
const engine::Color kOpenPath{0.22f, 0.50f, 0.95f, 1};
const engine::Color kLockedPath{0.55f, 0.55f, 0.55f, 1};
// The trail's colours in each heroine's world: a sandy path in the park, paving in the city.
struct TrailColours {
    engine::Color edge, fill;
};
TrailColours TrailColoursOf(EnvironmentType environment) {
    if (environment == EnvironmentType::City) return {{0.33f, 0.27f, 0.30f, 1}, {0.78f, 0.71f, 0.66f, 1}};
    return {{0.47f, 0.33f, 0.18f, 1}, {0.93f, 0.81f, 0.56f, 1}};
}

// The endless line of a node: a column of dots from the node's rim towards the endless
// button; the line image is the first dot, its children the rest, all one colour.
void TintLine(Image* line, engine::Color colour) {
    if (!line) return;
    line->color = colour;
    for (auto* child : line->gameObject().transform().children()) {
        if (auto* dot = child->gameObject().GetComponent<Image>()) dot->color = colour;
    }
}
}  // namespace

// Redraws only when the number of nodes changes. That is enough because node positions depend on
// the index alone and the branch side on randSeed; if either starts to vary for the same count,
// the early return must take it into account.
void MenuStageSelect::DrawTrail(const std::vector<engine::Vec2>& nodes, engine::Vec2 endless) {
    if (!trailEdge || !trailFill || nodes.empty()) return;
    const auto colours = TrailColoursOf(TempData::currentEnvironment);
    // Same stages, same trail: only its colours follow the heroine.
    if (trailStages_ == static_cast<int>(nodes.size())) {
        if (trailEnvironment_ != TempData::currentEnvironment) {
            for (auto* child : trailEdge->transform().children()) {
                if (auto* image = child->gameObject().GetComponent<Image>()) image->color = colours.edge;
            }
            for (auto* child : trailFill->transform().children()) {
                if (auto* image = child->gameObject().GetComponent<Image>()) image->color = colours.fill;
            }
            trailEnvironment_ = TempData::currentEnvironment;
        }
        return;
    }
    for (auto* holder : {trailEdge, trailFill}) {
        for (auto* child : holder->transform().children()) {
            // Hidden as well as destroyed, because destruction waits for the end of the frame and
            // the old discs would otherwise show together with the new ones.
            child->gameObject().SetActive(false);
            engine::GameObject::Destroy(&child->gameObject());
        }
    }
    trailStages_ = static_cast<int>(nodes.size());
    trailEnvironment_ = TempData::currentEnvironment;
    // TrailPositions returns nothing when both ends have the same x, so a single node gets one
    // stamp of its own.
    std::vector<engine::Vec2> stamps =
        nodes.size() > 1 ? TrailPositions(nodes.front().x, nodes.back().x, nodes.front().x, 0, kTrailPitch)
                         : std::vector<engine::Vec2>{nodes.front()};
    if (nodes.size() > 4) {
        // The branch to the endless button runs straight from the fifth node.
        const engine::Vec2 from = nodes[4];
        // The endless button shares the fifth node's x, so only the height differs. A length of
        // 117 with a pitch of 20 would give 6 stamps 19.5 apart. With no endless button the target
        // is the origin, level with this node, and the single stamp falls on the node itself.
        const float length = std::abs(endless.y - from.y);
        const int count = std::max(1, static_cast<int>(std::ceil(length / kTrailPitch)));
        for (int i = 1; i <= count; ++i) {
            stamps.push_back({from.x, from.y + (endless.y - from.y) * static_cast<float>(i) / count});
        }
    }
    int index = 0;
    for (const auto& p : stamps) {
        // Each point gets a wide disc in the edge holder and a narrower one in the fill holder.
        // Two holders are needed: in a shared one, the next edge disc would cover part of the
        // previous fill and break the band into rings.
        for (auto* holder : {trailEdge, trailFill}) {
            const bool edge = holder == trailEdge;
            const float size = kTrailWidth + (edge ? 2 * kTrailEdge : 0);
            auto& disc = CreateImage(std::string(edge ? "TrailEdge" : "TrailFill") + std::to_string(index), *holder,
                                     {size, size}, "map_trail_disc");
            disc.raycastTarget = false;
            disc.color = edge ? colours.edge : colours.fill;
            auto& r = RectOf(disc.gameObject());
            // The same left-middle anchors as the nodes, so node positions can be used here
            // unchanged.
            r.SetAnchors({0, 0.5f}, {0, 0.5f});
            r.anchoredPosition = p;
        }
        ++index;
    }
    // The finish flag beside the last stage.
    auto& flag = CreateImage("TrailFinishFlag", *trailFill, {48, 96}, "decal_finish_flag");
    flag.raycastTarget = false;
    flag.preserveAspect = true;
    auto& fr = RectOf(flag.gameObject());
    fr.SetAnchors({0, 0.5f}, {0, 0.5f});
    fr.pivot = {0.2f, 0};
    fr.anchoredPosition = {nodes.back().x + kNodeSize * 0.55f, nodes.back().y - 12};
}

void MenuStageSelect::Start() {
    // GenerateLevelMap adds the row's extra width to this stored value, not to the current one, so
    // repeated rebuilds do not widen the row further. It has to be taken while the row still has
    // its built width.
    if (scrollViewContent) stageSliderOriginalOffsetMax = RectOf(*scrollViewContent).offsetMax();
    // A second Start would otherwise subscribe the handlers again, and one press would act twice.
    if (wired_) return;
    wired_ = true;
    if (backButton) backButton->onClick.Subscribe([this] { OnBackButtonPressed(); });
    if (endlessButton) {
        endlessButton->onClick.Subscribe([] {
            if (auto* m = ProgressScreens::Menus()) m->DisplayCharacterSelect(false);
        });
        endlessButton->onLockedClick.Subscribe([] {
            MenuTheme::PlayClick();
            KWMsgBox::Show(kEndlessLockedTitle, kEndlessLockedText);
        });
    }
    if (settingsButton) settingsButton->onClick.Subscribe([] {
        if (auto* m = ProgressScreens::Menus()) m->DisplaySettingsMenu();
    });
    // The first node is reused by every rebuild and is wired here; clones are wired as
    // GenerateLevelMap makes them.
    if (originalButton) WireStageButton(*originalButton);
}

void MenuStageSelect::OnBackButtonPressed() {
    if (auto* m = ProgressScreens::Menus()) {
        m->BackUpTo(m->menuCharacterSelect, [m] { m->DisplayCharacterSelect(true); });
    }
}

// Needs a bound button. The handlers read stageButton.stage at the moment of the press, so the
// stage may be assigned after wiring, as happens with the first node.
void MenuStageSelect::WireStageButton(StageButton& stageButton) {
    if (!stageButton.button) return;
    // Leaves exactly one handler of each kind, whatever the button carried before; one belonging
    // to another node would open that node's stage.
    stageButton.button->onClick.Clear();
    stageButton.button->onLockedClick.Clear();
    stageButton.button->onLockedClick.Subscribe([this, &stageButton] {
        {
            MenuTheme::PlayClick();
            const CharacterRecord* character = CharacterData::Instance
                                                   ? CharacterData::Instance->FindCharacter(TempData::currentCharacter)
                                                   : nullptr;
            int number = 0;
            if (currentStageArray && stageButton.stage) {
                // The stage pointer points into the current array, so the difference is its index:
                // the seventh element gives 6, shown as 7. The array must keep its storage while
                // the map is in use.
                number = static_cast<int>(stageButton.stage - currentStageArray->data()) + 1;
            }
            const auto [title, text] = LockedStageMessage(number, (character ? character->CurrentStage() : 0) + 1);
            KWMsgBox::Show(title, text);
        }
    });
    stageButton.button->onClick.Subscribe([&stageButton] {
        if (!stageButton.stage || !ObjectivesManager::Instance) return;
        // Stored before the pre-game screen is asked for, so the choice is in place when that
        // screen opens.
        ObjectivesManager::Instance->currentStage = stageButton.stage;
        if (auto* m = ProgressScreens::Menus()) m->DisplayStagesPreGame();
    });
}

// Rebuilds the map on each showing, so progress made since the last one appears. Without a menu
// manager or a pending list, the array already set is kept.
void MenuStageSelect::Show(bool animate) {
    if (IMenuManager::Instance() && stagesToShow_) currentStageArray = stagesToShow_;
    IMenu::Show(animate);
    // The map lies over its heroine's world, not over whatever run was left behind it.
    if (backgroundImage) {
        backgroundImage->sprite =
            TempData::currentEnvironment == EnvironmentType::City ? cityBackgroundSprite : parkBackgroundSprite;
    }
    GenerateLevelMap();
}

// Can be called repeatedly: it removes the old clones and dots, then builds anew from the first
// node, which is never destroyed. With no stages it stops after the removal.
void MenuStageSelect::GenerateLevelMap() {
    // Seeded afresh on each call, so the endless branch stays on the same side from one rebuild to
    // the next.
    SubtractiveRandom random(randSeed);
    for (auto it = spawnedButtons.rbegin(); it != spawnedButtons.rend(); ++it) {
        // Hidden at once: the object itself goes at the end of the frame.
        (*it)->SetActive(false);
        engine::GameObject::Destroy(*it);
    }
    spawnedButtons.clear();
    if (pathDots) {
        for (auto* child : pathDots->transform().children()) {
            child->gameObject().SetActive(false);
            engine::GameObject::Destroy(&child->gameObject());
        }
    }
    if (!originalButton || !currentStageArray || currentStageArray->empty()) return;
    auto& stages = *currentStageArray;
    const int n = static_cast<int>(stages.size());
    if (scrollViewContent) {
        // Twenty stages, for example, add 2500 to the row's original right edge.
        RectOf(*scrollViewContent).SetOffsetMax({stageSliderOriginalOffsetMax.x + 125.0f * n,
                                                 stageSliderOriginalOffsetMax.y});
    }
    const CharacterRecord* character =
        CharacterData::Instance ? CharacterData::Instance->FindCharacter(TempData::currentCharacter) : nullptr;
    // Index of the furthest open stage, counted from 0. Without a character record it is 0, which
    // leaves only the first stage open.
    const int reached = character ? character->CurrentStage() : 0;

    originalButton->stage = &stages[0];
    if (originalButton->levelText) originalButton->levelText->SetText("1");
    originalButton->SetCurrent();
    // Takes the arrow and glow off again when the player is past stage 1; the stage set above
    // supplies the stars.
    if (reached > 0) originalButton->SetBehindTheFurthest();

    StageButton* previous = originalButton;
    for (int j = 1; j < n; ++j) {
        // Clones the previous node, not the first, so the copy starts with that node's face, text
        // and lines; everything that differs is set again below.
        auto& clone = engine::GameObject::Instantiate(previous->gameObject(),
                                                      previous->gameObject().transform().parent());
        clone.SetName("StageButton" + std::to_string(j + 1));
        auto& b = *clone.GetComponent<StageButton>();
        b.Bind();
        // Called by hand because the sixth node is copied from the fifth, whose endless line may
        // be showing, and must not keep it.
        b.OnEnable();
        auto& rect = RectOf(clone);
        rect.anchoredPosition = RectOf(previous->gameObject()).anchoredPosition + engine::Vec2{kNodeStep, 0};
        // The trail winds: the node sits on its curve.
        rect.anchoredPosition.y = NodeY(j);
        // Drawn for every node though only the fourth draw, at j == 4, is used. Skipping the
        // earlier draws would change which one decides the branch side. Values 0 to 50 of 0 to 100
        // send it up.
        const int r = random.Next(0, 101);
        if (j == 4) {
            endlessBranchUp = r <= 50;
            Image* line = endlessBranchUp ? b.endlessLineUp : b.endlessLineDown;
            if (line) line->gameObject().SetActive(true);
            if (endlessButton) {
                auto& e = RectOf(endlessButton->gameObject());
                e.anchoredPosition = {rect.anchoredPosition.x,
                                      rect.anchoredPosition.y + (endlessBranchUp ? kEndlessOffset : -kEndlessOffset)};
            }
        }
        b.stage = &stages[static_cast<size_t>(j)];
        if (b.levelText) b.levelText->SetText(std::to_string(j + 1));
        // With reached = 2, nodes 1 and 2 are behind, node 3 is current and node 4 onwards is
        // locked.
        if (j < reached) {
            b.SetBehindTheFurthest();
        } else if (j == reached) {
            b.SetCurrent();
        } else {
            b.SetLocked();
        }
        const engine::Color lineColour = j > reached ? kLockedPath : kOpenPath;
        TintLine(b.endlessLineUp, lineColour);
        TintLine(b.endlessLineDown, lineColour);
        if (pathDots) {
            // The way from the previous stage; grey up to a stage not reached yet.
            const auto& a = RectOf(previous->gameObject()).anchoredPosition;
            // The wave is measured from the first node for every segment. Measured from the
            // previous node, each segment would start a new wave and leave the nodes.
            const float firstX = RectOf(originalButton->gameObject()).anchoredPosition.x;
            int index = 0;
            for (const auto& p : TrailPositions(a.x, rect.anchoredPosition.x, firstX, kNodeSize / 2, kDotPitch)) {
                auto& dot = CreateImage("PathDot" + std::to_string(j) + "_" + std::to_string(index++), *pathDots,
                                        {kDotSize, kDotSize}, "map_path_dot");
                dot.raycastTarget = false;
                dot.color = lineColour;
                auto& dr = RectOf(dot.gameObject());
                dr.SetAnchors({0, 0.5f}, {0, 0.5f});
                dr.anchoredPosition = p;
            }
        }
        WireStageButton(b);
        spawnedButtons.push_back(&clone);
        previous = &b;
    }
    if (endlessButton) {
        auto& t = endlessButton->gameObject().transform();
        // Clones are added to the same parent after the endless button, so it is moved back to the
        // end to be drawn over them.
        if (t.parent()) t.SetSiblingIndex(t.parent()->childCount());
        // Locked, a tap on it says what opens it.
        endlessLocked_ = reached <= 3;
        endlessButton->interactable = !endlessLocked_;
        if (auto* icon = MenuTheme::IconOf(*endlessButton)) icon->sprite = endlessLocked_ ? "icon_lock" : "icon_energy";
    }
    // Listed in stage order, because DrawTrail takes element 4 as the fifth node and the last
    // element as the place for the flag.
    std::vector<engine::Vec2> nodes{RectOf(originalButton->gameObject()).anchoredPosition};
    for (auto* clone : spawnedButtons) nodes.push_back(RectOf(*clone).anchoredPosition);
    DrawTrail(nodes, endlessButton ? RectOf(endlessButton->gameObject()).anchoredPosition : engine::Vec2{});
    // Open on the furthest stage, whoever's map was shown before.
    centredStage = std::clamp(reached, 0, n - 1);
    if (mapView) {
        // The row has just changed width and gained nodes, so the layout is brought up to date
        // before the scroll position is worked out from it.
        engine::ui::ApplyLayoutTree(mapView->gameObject());
        // The first node is not in spawnedButtons, so stage index 3 is element 2 there.
        mapView->ScrollToCentre(RectOf(centredStage == 0 ? originalButton->gameObject()
                                                         : *spawnedButtons[static_cast<size_t>(centredStage - 1)]));
    }
}

// Creation order matters inside the row: later siblings are drawn over earlier ones. The panel is
// left inactive at the end, until the screen is shown.
MenuStageSelect& MenuStageSelect::Build(engine::GameObject& area) {
    using namespace MenuTheme;
    auto& menu = CreateScreen<MenuStageSelect>("MenuStageSelect", "StageSelectPanel", area, PanelKind::FullScreen);
    auto& panel = *menu.Panel;
    menu.backgroundImage = &CreateBackdrop("StageSelectBackground", panel, menu.parkBackgroundSprite);
    auto& title = CreateTitle("StageSelectTitle", panel, "STAGES", 800, true);
    Place(title.gameObject(), {0.5f, 1}, {0, -40});

    auto& view = CreateScrollView("StageMapView", panel, {1800, 640}, false, true);
    Place(view.gameObject(), {0.5f, 0.5f}, {0, -20});
    // Clear: the trail lies straight on the heroine's world; the view still takes drags.
    if (auto* bg = view.gameObject().GetComponent<Image>()) bg->color = {0, 0, 0, 0};
    menu.mapView = &view;
    auto& content = ContentOf(view);
    auto& rect = RectOf(content);
    rect.SetAnchors({0, 0}, {0, 1});
    rect.pivot = {0, 0.5f};
    rect.anchoredPosition = {0, 0};
    // Room after the last node: the row widens by less per stage than the nodes step.
    rect.sizeDelta = {700, 0};
    // Magnified so the nodes keep a thumb's size with room for the dots between them.
    content.transform().SetLocalScale({kRowScale, kRowScale, 1});
    menu.scrollViewContent = &content;

    // The trail under the dots, the dots under the nodes.
    auto& trailEdge = CreateElement("StageTrailEdge", content);
    RectOf(trailEdge).Stretch();
    menu.trailEdge = &trailEdge;
    auto& trailFill = CreateElement("StageTrailFill", content);
    RectOf(trailFill).Stretch();
    menu.trailFill = &trailFill;
    auto& dots = CreateElement("StagePathDots", content);
    RectOf(dots).Stretch();
    menu.pathDots = &dots;
    auto& node = CreateImage("StageButton1", content, {kNodeSize, kNodeSize}, "stage_node_open");
    node.preserveAspect = true;
    auto& nodeRect = RectOf(node.gameObject());
    nodeRect.SetAnchors({0, 0.5f}, {0, 0.5f});
    nodeRect.pivot = {0.5f, 0.5f};
    nodeRect.anchoredPosition = {150, 0};
    // Locked nodes stay solid: their grey face and padlock say they are locked.
    node.gameObject().AddComponent<Button>().colors.disabled = {0.92f, 0.92f, 0.92f, 1};
    auto& glow = CreateImage("Glow", node.gameObject(), {kNodeSize * 1.45f, kNodeSize * 1.45f}, "star_burst");
    glow.raycastTarget = false;
    glow.color = {1, 1, 1, 0.55f};
    glow.gameObject().transform().SetSiblingIndex(0);
    auto& arrow = CreateIcon("Arrow", node.gameObject(), "hand_pointer", {56, 56});
    arrow.raycastTarget = false;
    Place(arrow.gameObject(), {0.5f, 1}, {0, 62});
    auto& label = CreateText("Label", node.gameObject(), {70, 56}, "1", kBodySize, kWhite);
    label.bold = true;
    // The endless branch's dotted line, from this node's rim to the endless button.
    auto line = [&](const char* name, float towards) {
        // The offset and button size used here also place the real button in GenerateLevelMap, so
        // the dots end at its rim.
        const auto points = PathDotPositions({0, 0}, kNodeSize / 2, {0, towards}, kEndlessSize / 2);
        auto& l = CreateImage(name, node.gameObject(), {kDotSize, kDotSize}, "map_path_dot");
        l.raycastTarget = false;
        // The image is made even when there is no room for dots, so Bind still finds a child of
        // this name.
        Place(l.gameObject(), {0.5f, 0.5f}, points.empty() ? engine::Vec2{} : points.front());
        for (size_t i = 1; i < points.size(); ++i) {
            auto& d = CreateImage("Dot" + std::to_string(i), l.gameObject(), {kDotSize, kDotSize}, "map_path_dot");
            d.raycastTarget = false;
            // Further dots are children of the first and placed relative to it, so switching the
            // first on or off does the same to the column, and TintLine can reach them.
            Place(d.gameObject(), {0.5f, 0.5f}, {points[i].x - points.front().x, points[i].y - points.front().y});
        }
    };
    line("LineUp", kEndlessOffset);
    line("LineDown", -kEndlessOffset);
    // Added after the button, image and named children, since Bind looks all of them up.
    auto& original = node.gameObject().AddComponent<StageButton>();
    original.Bind();
    menu.originalButton = &original;

    menu.endlessButton = &CreateRoundButton("StageMapEndlessButton", content, "icon_energy", kEndlessSize);
    menu.endlessButton->colors.disabled = {0.7f, 0.7f, 0.74f, 1};
    auto& er = RectOf(menu.endlessButton->gameObject());
    er.SetAnchors({0, 0.5f}, {0, 0.5f});
    // A starting place only; with five or more stages GenerateLevelMap moves the button above or
    // below the fifth node.
    er.anchoredPosition = {850, -kEndlessOffset};

    menu.backButton = &CreateRoundButton("StageSelectBackButton", panel, "icon_back");
    Place(menu.backButton->gameObject(), {0, 1}, {40, -40});
    menu.settingsButton = &CreateRoundButton("StageSelectSettingsButton", panel, "icon_settings");
    Place(menu.settingsButton->gameObject(), {1, 1}, {-40, -40});
    panel.SetActive(false);
    return menu;
}
