/*
 * Gives every enumeration a compile-time table of value names, and one set of templates that
 * convert between value, number and text. The table is the sole link: its length bounds the valid
 * numbers, and a value's number is its index. Numbers must therefore run from 0 without gaps. A
 * new value needs an entry both in its enumeration and in its table, and adding it at the end of
 * both keeps the existing numbers.
 */
#pragma once
// The shared enumerations. Level files and analytics store their value names, so
// names and numbers are part of the file formats: never reorder them.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

enum class GameMode : int32_t { None = 0, Stages = 1, Endless = 2, Editor = 3 };
// Not interchangeable with GameMode by number: a cast would turn GameMode::Endless (2) into
// BonusTime.
enum class SegmentType : int32_t { Endless = 0, Stages = 1, BonusTime = 2, TutorialOne = 3 };
enum class GroundType : int32_t {
    GroundChunk = 0, GroundLong = 1, GroundFull = 2, PlatformShort = 3, PlatformRegular = 4, PlatformLong = 5
};
enum class DecalType : int32_t { Arrow = 0, FinishFlag = 1, CheckpointFlag = 2 };
enum class ObstacleType : int32_t { Jump = 0, Jump2 = 1, JumpTall = 2, JumpTall2 = 3, Slide = 4, SlideLong = 5 };
enum class EnvironmentType : int32_t { Park = 0, City = 1, CityNight = 2, Night = 3, Snow = 4, Suburb = 5, Volcano = 6 };
enum class GummyType : int32_t {
    GummyBear = 0, BlueCheesecake = 1, OrangeCheesecake = 2, SilverCoin = 3, GoldCoin = 4, LargeGoldCoin = 5,
    LargeSweetBlue = 6, LargeSweetOrange = 7, LargeSweetPurple = 8
};
enum class PowerupType : int32_t { Random = 0, Energy = 1, Magnet = 2, Coin = 3, Sprint = 4, Giant = 5 };
enum class LetterType : int32_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z
};
// The digit falls as the number rises: Iron4 is 0, Iron1 is 3, Bronze4 is 4 and Gold1 is 15.
// Diamond's 16 is fixed by hand, so a value inserted before it would push Gold1 to 16 too, and the
// compiler accepts two names for one number.
enum class Medals : int32_t {
    Iron4 = 0, Iron3, Iron2, Iron1, Bronze4, Bronze3, Bronze2, Bronze1,
    Silver4, Silver3, Silver2, Silver1, Gold4, Gold3, Gold2, Gold1, Diamond = 16
};
enum class MissionType : int32_t {
    CollectSweets = 0, CollectGummyBears = 1, CollectSmallBlueCheesecakeGummies = 2,
    CollectSmallOrangeCheesecakeGummies = 3, CollectGiantGummies = 4, CollectSilverCoins = 5,
    CollectGoldCoins = 6, CollectGiantCoins = 7, CollectPowerups = 8, CollectHealthPowerups = 9,
    DoubleJumps = 10, DestroyObstacles = 11
};
enum class RewardType : int32_t {
    Coins = 0, CrankyNanuToken = 1, BlackCatToken = 2, WonderNanuToken = 3, DuzoRazToken = 4,
    BasicChest = 5, SmallChest = 6, GreatChest = 7
};
enum class CharacterRarity : int32_t { Common = 0, Rare = 1, Epic = 2 };
// Alive is 0, so a zeroed state counts as alive; GameController runs the gameplay updates in that
// state alone.
enum class PlayerState : int32_t { Alive = 0, Paused = 1, Dead = 2 };
enum class TileLoadingProgress : int32_t { NotStarted = 0, InProgress = 1, Completed = 2, Error = 3 };

// Value names of each enumeration, in declaration order (value i has name i).
template <typename E> struct EnumNames;

// EnumNames has no general definition, so the templates below do not compile for an enumeration
// without a table. The array takes its length from the list and nothing compares it with the
// enumeration: a name left out shifts those after it and still compiles.
#define CRANKY_ENUM_NAMES(E, ...)                                              \
    template <> struct EnumNames<E> {                                          \
        static constexpr std::string_view names[] = {__VA_ARGS__};            \
    };

CRANKY_ENUM_NAMES(GameMode, "None", "Stages", "Endless", "Editor")
CRANKY_ENUM_NAMES(SegmentType, "Endless", "Stages", "BonusTime", "TutorialOne")
CRANKY_ENUM_NAMES(GroundType, "GroundChunk", "GroundLong", "GroundFull", "PlatformShort", "PlatformRegular",
                  "PlatformLong")
CRANKY_ENUM_NAMES(DecalType, "Arrow", "FinishFlag", "CheckpointFlag")
CRANKY_ENUM_NAMES(ObstacleType, "Jump", "Jump2", "JumpTall", "JumpTall2", "Slide", "SlideLong")
CRANKY_ENUM_NAMES(EnvironmentType, "Park", "City", "CityNight", "Night", "Snow", "Suburb", "Volcano")
CRANKY_ENUM_NAMES(GummyType, "GummyBear", "BlueCheesecake", "OrangeCheesecake", "SilverCoin", "GoldCoin",
                  "LargeGoldCoin", "LargeSweetBlue", "LargeSweetOrange", "LargeSweetPurple")
CRANKY_ENUM_NAMES(PowerupType, "Random", "Energy", "Magnet", "Coin", "Sprint", "Giant")
CRANKY_ENUM_NAMES(LetterType, "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q",
                  "R", "S", "T", "U", "V", "W", "X", "Y", "Z")
CRANKY_ENUM_NAMES(Medals, "Iron4", "Iron3", "Iron2", "Iron1", "Bronze4", "Bronze3", "Bronze2", "Bronze1", "Silver4",
                  "Silver3", "Silver2", "Silver1", "Gold4", "Gold3", "Gold2", "Gold1", "Diamond")
CRANKY_ENUM_NAMES(MissionType, "CollectSweets", "CollectGummyBears", "CollectSmallBlueCheesecakeGummies",
                  "CollectSmallOrangeCheesecakeGummies", "CollectGiantGummies", "CollectSilverCoins",
                  "CollectGoldCoins", "CollectGiantCoins", "CollectPowerups", "CollectHealthPowerups", "DoubleJumps",
                  "DestroyObstacles")
CRANKY_ENUM_NAMES(RewardType, "Coins", "CrankyNanuToken", "BlackCatToken", "WonderNanuToken", "DuzoRazToken",
                  "BasicChest", "SmallChest", "GreatChest")
CRANKY_ENUM_NAMES(CharacterRarity, "Common", "Rare", "Epic")
CRANKY_ENUM_NAMES(PlayerState, "Alive", "Paused", "Dead")
CRANKY_ENUM_NAMES(TileLoadingProgress, "NotStarted", "InProgress", "Completed", "Error")

#undef CRANKY_ENUM_NAMES

template <typename E>
constexpr int EnumCount() {
    // The table's length, so 4 for GameMode, whose values are 0 to 3.
    return static_cast<int>(std::size(EnumNames<E>::names));
}

template <typename E>
constexpr bool IsDefined(E value) {
    // A number cast to the enumeration can be negative or too large: for RewardType, 7 is defined
    // while 8 and -1 are not.
    auto i = static_cast<int>(value);
    return i >= 0 && i < EnumCount<E>();
}

// The value's name; an undefined number gives its decimal text.
template <typename E>
std::string EnumName(E value) {
    // Has to come before the lookup, which would otherwise read outside the table.
    if (!IsDefined(value)) return std::to_string(static_cast<int>(value));
    return std::string(EnumNames<E>::names[static_cast<int>(value)]);
}

// Exact, case-sensitive match of a value name.
template <typename E>
std::optional<E> ParseEnum(std::string_view name) {
    // The index of the match is the value, so "GroundFull" gives GroundType 2. The decimal text
    // EnumName makes for an undefined number is not read back: it matches no name and the result
    // is empty.
    for (int i = 0; i < EnumCount<E>(); ++i) {
        if (EnumNames<E>::names[i] == name) return static_cast<E>(i);
    }
    return std::nullopt;
}

// The span points at the static table, so it copies nothing and stays valid for the whole run.
template <typename E>
std::span<const std::string_view> AllEnumNames() {
    return EnumNames<E>::names;
}
