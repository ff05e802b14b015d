/*
 * Picks a segment from the loader's lists for the current environment and queues its tiles. Each
 * Add method differs only in its choice; the choice ends in QueueSegment, which reserves pool
 * pieces the first time and then appends a named copy of each tile. Without a loader or a match, a
 * warning is written and 0 returned.
 */
#include "game/level/segment_manager.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "game/core/temp_data.hpp"
#include "game/level/segment_loader.hpp"
#include "game/level/tile.hpp"
#include "game/level/tile_controller.hpp"
#include "game/services/kw_pooling_manager.hpp"

namespace {

const std::vector<SegmentData>& SegmentsOfRole(SegmentType type) {
    static const std::vector<SegmentData> none;
    if (!SegmentLoader::Instance) return none;
    return SegmentLoader::Instance->SegmentsOf(TempData::currentEnvironment, type);
}

// The chosen entry, or nothing: an empty list has no first or random entry.
int QueueOrLog(const SegmentData* segment) {
    if (!segment) {
        // Static, so one RepeatedLine serves the misses of every Add method.
        static engine::RepeatedLine noSegment;
        noSegment.Write(engine::LogLevel::Warning, "SegmentManager:: AddSegment: _segment == null!");
        return 0;
    }
    return SegmentManager::QueueSegment(*segment);
}

}  // namespace

int SegmentManager::QueueSegment(const SegmentData& segment) {
    // Its first queueing fills the pools for it, so that playing it allocates no piece.
    if (auto* pools = KWPoolingManager::Manager()) {
        auto& filled = pools->filledFor;
        // Segments are recognised by address, not by name or content, so the caller must pass the
        // lasting record; a temporary copy would count as another segment.
        if (std::find(filled.begin(), filled.end(), &segment) == filled.end()) {
            filled.push_back(&segment);
            Tile::ReservePieces(segment.Tiles, TileController::MaxTileCount + 1);
        }
    }
    int queued = 0;
    for (const TileDataPtr& tile : segment.Tiles) {
        // Empty entries are skipped and not counted, so the result can be smaller than the
        // segment's tile list.
        if (!tile) continue;
        QueueTileCopy(*tile).SegmentName = segment.Name;
        ++queued;
    }
    return queued;
}

int SegmentManager::AddEndlessSegment() {
    const auto& list = SegmentsOfRole(SegmentType::Endless);
    return QueueOrLog(list.empty() ? nullptr : &list.front());
}

int SegmentManager::AddStageSegment() {
    const SegmentData* chosen = nullptr;
    for (const SegmentData& segment : SegmentsOfRole(SegmentType::Stages)) {
        // No break: the last match in file order wins.
        if (segment.StageNumber == TempData::currentStageNumber) chosen = &segment;
    }
    if (!chosen) return QueueOrLog(nullptr);
    // The copy is for readers of stageSegment; the loader's own record is what gets queued.
    // Queueing the copy would give every stage the same address, and the second stage would pass
    // for already filled. Without a match the previous stage's copy stays.
    stageSegment = *chosen;
    return QueueOrLog(chosen);
}

int SegmentManager::AddBonusTimeSegment() {
    const auto& list = SegmentsOfRole(SegmentType::BonusTime);
    if (list.empty()) return QueueOrLog(nullptr);
    // The upper bound has to be exclusive: with three segments the call is Range(0, 3) and the
    // index 0, 1 or 2. The empty list has already returned.
    int index = engine::Random::Shared().Range(0, static_cast<int>(list.size()));
    return QueueOrLog(&list[static_cast<size_t>(index)]);
}

int SegmentManager::AddTutorialSceneTutorialSegment() {
    const auto& list = SegmentsOfRole(SegmentType::TutorialOne);
    return QueueOrLog(list.empty() ? nullptr : &list.front());
}

int SegmentManager::AddEditorTestSegments() {
    if (!SegmentLoader::Instance || SegmentLoader::Instance->testSegments.empty()) return QueueOrLog(nullptr);
    int queued = 0;
    for (const SegmentFileEntry& entry : SegmentLoader::Instance->testSegments) queued += QueueSegment(entry.data);
    return queued;
}

int SegmentManager::AddEditorSegment() {
    const SegmentData* chosen = nullptr;
    for (int i = 0; i < EnumCount<SegmentType>(); ++i) {
        const auto& list = SegmentsOfRole(static_cast<SegmentType>(i));
        engine::Log::Info("Iteration: " + std::to_string(i) + " SegDataCount: " + std::to_string(list.size()));
        // The first non-empty list wins, but the loop runs on so that the count of every type is
        // logged.
        if (!chosen && !list.empty()) chosen = &list.front();
    }
    return QueueOrLog(chosen);
}
