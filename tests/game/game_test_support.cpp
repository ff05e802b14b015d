// The game's part of every test's fresh start: its records and services reset, its
// scenes registered for HeadlessTest::LoadGameScene.
#include "game/core/temp_data.hpp"
#include "game/level/tile_data.hpp"
#include "game/online/kw_adverts.hpp"
#include "game/online/kw_analytics.hpp"
#include "game/online/kw_consent.hpp"
#include "game/progression/save_data.hpp"
#include "game/run/game_scenes.hpp"
#include "test_support.hpp"

namespace {

const bool installed = [] {
    auto& hooks = testing_support::Game();
    hooks.resetGlobals = [] {
        TempData::ResetAllForTests();
        TempData::tileSpawnList.clear();
        KWAnalytics::ResetForTests();
        KWAdverts::ResetForTests();
        KWConsent::ResetForTests();
        // The store is fresh by now; the holders must not keep values of the last one.
        SaveData::ResetKWSaveClasses();
    };
    hooks.registerScenes = [] { GameScenes::RegisterAll(); };
    return true;
}();

}  // namespace
