#pragma once
// Reads the segments file once the tiles are in, and files every segment under
// its environment and role.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.hpp"
#include "game/core/enums.hpp"
#include "game/level/level_file_parser.hpp"
#include "game/level/segment_data.hpp"

class SegmentLoader : public engine::Behaviour<SegmentLoader> {
public:
    struct SegmentTypes {
        std::vector<SegmentData> segmentData;  // file order
    };
    struct SegmentEnvironments {
        std::vector<SegmentTypes> types;  // one per SegmentType value
    };

    static inline SegmentLoader* Instance = nullptr;

    // One entry per EnvironmentType value; empty until the first parse.
    std::vector<SegmentEnvironments> Segments;
    // An editor test run: the ticked segments in file order, played one after the other.
    std::vector<SegmentFileEntry> testSegments;
    // Read when Load() starts: the main scene's start clears the flag right after.
    bool onlyTestSegments = false;

    SegmentLoader() = default;
    SegmentLoader(const SegmentLoader& other) : engine::Behaviour<SegmentLoader>(other) {}

    void Awake() override;
    void OnDestroy() override;

    // Starts reading the segments file; it waits for the tiles loader first.
    void Load();
    // Rebuilds Segments from the file's text against the tiles dictionary.
    void GenerateData(std::string_view text);

    // The list of one environment and role; empty when none was loaded.
    const std::vector<SegmentData>& SegmentsOf(EnvironmentType environment, SegmentType type) const;

    // Seven environments of four empty lists each.
    static std::vector<SegmentEnvironments> EmptySegments();
    // Files parsed segments under their environment and role, in file order.
    static std::vector<SegmentEnvironments> Sort(std::vector<SegmentFileEntry> entries);

private:
    engine::Routine GetDataFromURL(std::string url);
    engine::RoutineHandle loadRoutine_;
};
