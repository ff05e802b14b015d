// Deterministic mutation of level files: whatever the bytes, the readers return,
// and the tiles loader ends in Completed or Error, never InProgress.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"
#include "game/level/level_file_parser.hpp"
#include "game/level/level_file_writer.hpp"
#include "game/level/tile_loader.hpp"

namespace {

// Makes one to four random edits on its own copy of the text. The loop stops once the text is
// empty, since an erase or truncation can remove everything and the modulo by its size would then
// divide by zero.
std::string Mutate(std::string text, std::mt19937& random) {
    static const std::string specials = "{}[]\",:\\0-9.e+-truefalsnul \x01\xff";
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits && !text.empty(); ++e) {
        // The position is below the size, so each edit starts inside the text. The lengths for
        // erase and substr may run past the end, because both stop there.
        const size_t at = random() % text.size();
        switch (random() % 6) {
            case 0: text[at] = static_cast<char>(random() % 256); break;
            case 1: text.erase(at, 1 + random() % 8); break;
            case 2: text.insert(at, 1, specials[random() % specials.size()]); break;
            case 3: text.resize(at); break;                                        // truncation
            case 4: text.insert(at, text.substr(random() % text.size(), 1 + random() % 40)); break;  // duplication
            // 1e999 is beyond the range of a double, which tries the number reading with a value
            // it cannot hold.
            case 5: text.insert(at, "\"1e999\""); break;
        }
    }
    return text;
}

// Two tiles that between them fill all six item lists, so an edit can land in any kind of entry.
// Going through the writer makes the starting text valid before it is mutated.
std::string SmallTilesFile() {
    std::vector<TileFileRecord> tiles = {
        {"A", {{GroundType::GroundFull, {4.99f, -0.6f}, 0}}, {{DecalType::FinishFlag, {5, 1}, 0}},
         {{GummyType::GummyBear, {1, 0.6f}, 4, 1, 1.5f}}, {{ObstacleType::Slide, {5, 1}, 0}},
         {{PowerupType::Coin, {2, 1}}}, {{LetterType::N, {3, 1.2f}}}},
        {"B", {{GroundType::PlatformShort, {2, 1}, 45}}, {}, {}, {{ObstacleType::JumpTall, {6, 0.8f}, 0}}, {}, {}},
    };
    return LevelJson::WriteTilesFile(tiles);
}

TEST(LevelFileMutation, ReadersSurviveAndTheLoaderAlwaysSettles) {
    const std::string tilesText = SmallTilesFile();
    const std::string segmentsText = engine::Files::ReadText(std::string(CRANKY_FIXTURES_DIR) +
                                                             "/level/good/LevelData_Segments.json").value_or("");
    ASSERT_FALSE(segmentsText.empty());
    const TilesParseResult clean = ParseTilesText(tilesText);
    ASSERT_EQ(clean.tiles.size(), 2u);

    engine::Log::SetQuiet(true);
    // The fixed seed repeats the same mutations on each run of a build, so the number in a failure
    // message is enough to find the text again.
    std::mt19937 random(20240607);
    int completed = 0, errors = 0;
    for (int i = 0; i < 1500; ++i) {
        const std::string mutated = Mutate(tilesText, random);
        TileLoader loader;  // not on an object: GenerateData is the parse step alone
        // Set beforehand so that a GenerateData that returned without settling would leave
        // InProgress and fail the assertion below.
        loader.loadingProgress = TileLoadingProgress::InProgress;
        {
            engine::LogCapture log;
            loader.GenerateData(mutated);
        }
        ASSERT_TRUE(loader.loadingProgress == TileLoadingProgress::Completed ||
                    loader.loadingProgress == TileLoadingProgress::Error)
            << "mutation " << i;
        (loader.loadingProgress == TileLoadingProgress::Completed ? completed : errors)++;
        // Every tile that loads holds only what it was given: no item invented.
        for (auto& [name, tile] : loader.TilesDictionary) {
            // Each piece needs at least one byte of text, so a tile with more pieces than the text
            // has bytes would hold something the file never gave.
            ASSERT_LE(tile->groundData.size() + tile->obstacleData.size(), mutated.size()) << "mutation " << i;
        }
        // A strict reading may refuse the file, but it must then give a problem.
        TilesParseResult strict = ParseTilesText(mutated, LevelParseMode::Strict);
        ASSERT_TRUE(strict.fileRead || !strict.problems.empty()) << "mutation " << i;

        const std::string mutatedSegments = Mutate(segmentsText, random);
        // The dictionary comes from the unmutated tiles, so only the segments text is damaged.
        // Even rounds load ticked segments alone and odd rounds load them all.
        SegmentsParseResult segments = ParseSegmentsText(mutatedSegments, clean.dictionary, i % 2 == 0);
        ASSERT_TRUE(segments.fileRead || !segments.problems.empty()) << "mutation " << i;
        for (const SegmentFileEntry& s : segments.segments) {
            ASSERT_TRUE(IsDefined(s.environment) && IsDefined(s.type)) << "mutation " << i;
            for (const TileDataPtr& t : s.data.Tiles) ASSERT_NE(t, nullptr) << "mutation " << i;
        }
        // The result is dropped: this call only has to return.
        ParseSegmentsText(mutatedSegments, clean.dictionary, false, LevelParseMode::Strict);
    }
    engine::Log::SetQuiet(false);
    // The mutations reach both ends, so both paths above were exercised.
    EXPECT_GT(completed, 50);
    EXPECT_GT(errors, 50);
}

}  // namespace
