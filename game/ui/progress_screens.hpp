#pragma once
// The progress screens (run summary, lobbies, stage map, character and pet cards,
// goals and missions) and the few pieces of look and rule they share.
#include <string>
#include <vector>

#include "game/core/enums.hpp"

namespace engine {
class Scene;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Image;
class Label;
class Button;
class Slider;
}  // namespace engine::ui
class IMenuManager;
struct Stage;
struct CharacterRecord;
struct PetRecord;

// Creates the eight screens on the menus' area and sets the manager's fields.
// A second call on the same manager does nothing.
void BuildProgressScreens(engine::Scene& scene, IMenuManager& menus);

namespace ProgressScreens {

// Sprite names, falling back to the art's own when the scene left a record's empty.
std::string PortraitOf(const CharacterRecord& character);
std::string PortraitOf(const PetRecord& pet);
std::string TokenOf(const CharacterRecord& character);
std::string TokenOf(const PetRecord& pet);
std::string CardOf(const CharacterRecord& character);
std::string RewardSprite(RewardType reward);
std::string MedalSprite(const std::string& fromObjectives, Medals fallback);
// The medal pictures by Medals value, as "<sprite index=N>" tags of goal texts count them.
std::vector<std::string> MedalTagSprites();

// One threshold line of the star panel: the gold star tag once won, else the empty one.
std::string StarLine(bool won, int threshold);
// The star panel of a stage (summary and stage lobby): three star pictures in a row,
// the centre one bigger and higher, and the three threshold lines under them.
struct StarPanel {
    engine::ui::Image *leftStarImage = nullptr, *centerStarImage = nullptr, *rightStarImage = nullptr;
    engine::ui::Label *starGoalOneText = nullptr, *starGoalTwoText = nullptr, *starGoalThreeText = nullptr;
};
// Where a star panel sits on its card, in units down from the card's top.
struct StarPanelLayout {
    float starsTop;    // top of the side stars (the centre one stands 15 higher)
    float starsApart;  // from the centre star to each side star
    float linesTop;    // top of the first threshold line (the lines are 50 apart)
};
// Objects are named prefix + "LeftStar" / "CentreStar" / "RightStar" and
// prefix + "StarOne" / "StarTwo" / "StarThree".
StarPanel BuildStarPanel(engine::GameObject& card, const std::string& prefix, StarPanelLayout layout);
// The first star lights the centre, the second adds the left.
void FillStarPanel(const Stage& stage, const StarPanel& panel);

// Another level can be bought: below the top level, with the tokens for it held.
template <typename Record>
bool CanLevelUp(const Record& record, int tokens) {
    return record.Level() < record.maxLevel && tokens >= record.TokenUpgradeCost();
}

// "Level {0}".
std::string LevelText(int level);
// "{0}/{1}".
std::string Progress(int value, int total);
// Tokens held against the next level's price; "MAX" once there is no next level
// (whose price would read 0).
template <typename Record>
std::string TokenProgress(int tokens, const Record& record) {
    return record.Level() >= record.maxLevel ? std::string("MAX") : Progress(tokens, record.TokenUpgradeCost());
}

// The heroine and pet the screens show (TempData's choice), nullptr without the records.
CharacterRecord* CurrentHeroine();
PetRecord* CurrentPet();

// The menu manager's Display calls, skipped when the scene has no manager.
IMenuManager* Menus();

// A slider with a track and a fill, not draggable (progress bars).
engine::ui::Slider& CreateProgressBar(const std::string& name, engine::GameObject& parent, float width,
                                      float height = 44);
void SetBar(engine::ui::Slider* bar, int value, int maximum);

// The lobbies' row: the heroine in her card and the pet beside her, both standing on
// the row of their level buttons (the card's frame hides where her picture is cut).
struct CompanionRow {
    engine::ui::Image* characterImage = nullptr;
    engine::ui::Label* characterNameText = nullptr;
    engine::ui::Label* characterLevelText = nullptr;
    engine::ui::Button* characterButton = nullptr;
    engine::GameObject* characterArrow = nullptr;
    engine::ui::Image* petImage = nullptr;
    engine::ui::Label* petLevelText = nullptr;
    engine::ui::Button* petButton = nullptr;
    engine::GameObject* petArrow = nullptr;
};
// Objects are named prefix + "Character"/"Pet" + buttonName / arrowName, and
// prefix + "CharacterCard" / "PetPortrait".
CompanionRow BuildCompanionRow(engine::GameObject& panel, const std::string& prefix, const std::string& buttonName,
                               const std::string& arrowName, float cardLeft, float petLeft);

}  // namespace ProgressScreens
