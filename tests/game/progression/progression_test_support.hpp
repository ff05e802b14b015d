#pragma once
// A fresh save for every progression test: an empty memory store, holders that
// re-read it, new objective tables and a clean run record.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.hpp"
#include "engine/storage/memory_settings_store.hpp"
#include "engine/storage/settings.hpp"
#include "game/progression/level_objective_data.hpp"
#include "game/progression/save_data.hpp"
#include "test_support.hpp"

class ProgressionTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        Reset();
    }
    void TearDown() override { Reset(); }

    void Reset() {
        testing_support::ResetGlobals();
        LevelObjectiveData::ResetTablesForTests();
        auto fresh = std::make_unique<engine::MemorySettingsStore>();
        store = fresh.get();
        engine::Settings::Use(std::move(fresh));
        SaveData::ResetKWSaveClasses();
    }

    engine::MemorySettingsStore* store = nullptr;
};
