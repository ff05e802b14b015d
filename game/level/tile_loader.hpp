#pragma once
// Reads the tiles file at scene start into the tiles dictionary, from which the
// segments loader and the tile streaming take their tile definitions.
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/scene/component.hpp"
#include "game/level/level_enum_text.hpp"
#include "game/level/level_file_parser.hpp"

class TileLoader : public engine::Behaviour<TileLoader> {
public:
    static inline TileLoader* Instance = nullptr;

    TilesDictionaryMap TilesDictionary;
    TileLoadingProgress loadingProgress = TileLoadingProgress::NotStarted;

    TileLoader() = default;
    TileLoader(const TileLoader& other) : engine::Behaviour<TileLoader>(other) {}

    void Awake() override;
    void OnDestroy() override;

    // Starts reading the tiles file; ends in Completed or Error.
    void Load();
    // Builds the dictionary from the file's text; the part of Load after the read.
    void GenerateData(std::string_view text);

    // The value named by the text, or the value its decimal number gives; a number
    // outside the enumeration, or any other text, reads as value 0.
    template <typename T>
    static T ParseEnum(std::string_view text) {
        auto read = ReadEnumText<T>(text);
        if (read.kind == EnumTextKind::OutOfRange) {
            engine::Log::Warning("TileLoader:: ParseEnum: \"" + std::string(text) + "\" is not a " +
                                 std::string(EnumTypeName<T>()) + " value; read as " + EnumName(read.value));
        }
        return read.value;
    }

private:
    // A text and what parsing it gave, made beside the frames while the file is read.
    struct ParsedText {
        std::string text;
        TilesParseResult result;
    };

    engine::Routine GetDataFromURL(std::string url);
    void TakeParsed(TilesParseResult parsed);
    engine::RoutineHandle loadRoutine_;
};
