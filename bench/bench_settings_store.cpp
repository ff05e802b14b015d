// The cost of a saved value: one write-through of an integer holder to the SQLite
// settings file (a coin pickup writes one), and a cached read.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/storage/memory_settings_store.hpp"
#include "engine/storage/settings.hpp"
#include "engine/storage/sqlite_settings_store.hpp"
#include "game/progression/save_data.hpp"

namespace {

// The settings file in a fresh folder beside the other temporary files (the same
// disk as the user data folder on this machine).
class SettingsFile {
public:
    SettingsFile() {
        dir_ = (std::filesystem::temp_directory_path() / ("cranky-bench-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(dir_);
        engine::Log::SetQuiet(true);
        engine::Settings::Use(engine::SqliteSettingsStore::Open(dir_ + "/settings.db"));
        SaveData::ResetKWSaveClasses();
    }
    ~SettingsFile() {
        engine::Settings::Use(std::make_unique<engine::MemorySettingsStore>());
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::string dir_;
};

void BM_IntHolderWriteThroughSqlite(benchmark::State& state) {
    SettingsFile file;
    SaveData::KWSaveInt coins("PlayerCoins", 0);
    int value = 0;
    for (auto _ : state) coins.Set(++value);
    benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_IntHolderWriteThroughSqlite)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_IntHolderCachedRead(benchmark::State& state) {
    SettingsFile file;
    SaveData::KWSaveInt coins("PlayerCoins", 0);
    coins.Set(1234);
    coins.Get();
    for (auto _ : state) benchmark::DoNotOptimize(coins.Get());
}
BENCHMARK(BM_IntHolderCachedRead)->Repetitions(9)->ReportAggregatesOnly(true);

// The first read of a holder after a reset goes to the file.
void BM_IntHolderFirstReadSqlite(benchmark::State& state) {
    SettingsFile file;
    SaveData::KWSaveInt coins("PlayerCoins", 0);
    coins.Set(1234);
    for (auto _ : state) {
        SaveData::ResetKWSaveClasses();
        benchmark::DoNotOptimize(coins.Get());
    }
}
BENCHMARK(BM_IntHolderFirstReadSqlite)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
