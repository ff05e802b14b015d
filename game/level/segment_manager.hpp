#pragma once
// Chooses which segment's tiles are queued next (TempData::tileSpawnList), by mode,
// bonus time and scene. No state of its own beyond the stage being played.
#include "game/level/segment_data.hpp"

class SegmentManager {
public:
    // The segment chosen for the current stage; the HUD reads its length.
    static inline SegmentData stageSegment;

    // Each appends the tiles of one segment of TempData::currentEnvironment and
    // returns how many it queued; 0 means nothing was queued (logged).
    // The first endless segment, always the same one.
    static int AddEndlessSegment();
    // The last segment in file order whose StageNumber is TempData::currentStageNumber.
    static int AddStageSegment();
    // A bonus-time segment chosen uniformly at random.
    static int AddBonusTimeSegment();
    // The first segment of the tutorial list.
    static int AddTutorialSceneTutorialSegment();
    // The first segment of the first non-empty list (editor test runs).
    static int AddEditorSegment();
    // Every ticked segment of an editor test run, in tick order.
    static int AddEditorTestSegments();

    // Queues the segment's tiles in play order, each marked with the segment's name.
    static int QueueSegment(const SegmentData& segment);
};
