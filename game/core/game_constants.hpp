/*
 * Compile-time values that gameplay code reads instead of repeating the numbers. GameController
 * turns the speeds and the tile width into each frame's step and tile progress, and awaits one of
 * the shared waits in its level-end sequence. Being inline constexpr, each has a single definition
 * however many source files include it.
 */
#pragma once
// The gameplay numbers of the runner, and the shared waits of the timed routines.
#include <array>
#include <string_view>

#include "engine/routines/routine.hpp"

namespace GameConstants {

inline constexpr float TileWidth = 9.99f;
// Added to the run speed, not multiplied with it: 3.5 + 2.0 = 5.5.
inline constexpr float SprintSpeedMod = 2.0f;
// Replaces the run speed during flight, and sprinting adds nothing to it.
inline constexpr float IronNanuFlyingSpeed = 5.0f;
inline constexpr float SprintMaxTime = 3.0f;
inline constexpr float MagnetMaxTime = 3.0f;
inline constexpr float GiantMaxTime = 4.0f;
inline constexpr float InvincibilityMaxTime = 4.0f;
inline constexpr float FrenzyMaxTime = 7.0f;
inline constexpr float IronNanuMaxTime = 7.0f;
inline constexpr float IronNanuActivateTime = 28.0f;
inline constexpr float DummyAbilityMaxTime = 5.0f;
inline constexpr float BonusTimeLength = 20.0f;
inline constexpr float PlayerRunSpeed = 3.5f;
inline constexpr float PlayerJumpForce = 7.5f;
inline constexpr float StandardGravity = 2.0f;
inline constexpr int EnergyGainedFromPickup = 10;
inline constexpr int ObstacleHitDamage = 10;
inline constexpr int GummiesToFrenzy = 175;
inline constexpr int GummyBearScoreMultiplier = 10000;
inline constexpr int BlueCheesecakeScoreMultiplier = 30000;
inline constexpr int OrangeCheesecakeScoreMultiplier = 50000;
inline constexpr int LargeSweetBlueScoreMultiplier = 100000;
inline constexpr int LargeSweetOrangeMultiplier = 150000;
inline constexpr int LargeSweetPurpleMultiplier = 200000;
inline constexpr int SilverCoinScoreMultiplier = 5000;
inline constexpr int GoldCoinScoreMultiplier = 7500;
inline constexpr int SilverCoinCoinMultiplier = 1;
inline constexpr int GoldCoinCoinMultiplier = 10;
inline constexpr int GoldCoinLargeCoinMultiplier = 100;
inline constexpr int GoldCoinLargeScoreMultiplier = 50000;

// Shared waits; a wait object carries no state between uses.
inline constexpr engine::WaitForSeconds waitForOneTenthSecond{0.1f};
inline constexpr engine::WaitForSeconds waitForHalfSecond{0.5f};
// The level-end sequence holds for this long between ending the run and showing the summary.
inline constexpr engine::WaitForSeconds waitForOneSecond{1.0f};
inline constexpr engine::WaitForSeconds waitForFiveSeconds{5.0f};
inline constexpr engine::WaitForSecondsRealtime waitForOneTenthSecondReal{0.1f};
inline constexpr engine::WaitForSecondsRealtime waitForHalfSecondReal{0.5f};
inline constexpr engine::WaitForSecondsRealtime waitForOneSecondReal{1.0f};
inline constexpr engine::WaitForSecondsRealtime waitForFiveSecondsReal{5.0f};
inline constexpr engine::WaitForEndOfFrame waitForEndOfFrame{};

// Placeholders in ability descriptions: index i stands for the i-th ability value.
inline constexpr std::array<std::string_view, 4> abilitySpecialCharactersArray = {"&", "#", "~", "^"};

}  // namespace GameConstants
