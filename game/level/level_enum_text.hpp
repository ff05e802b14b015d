#pragma once
// Reading an enumerated value from level-file text: the value's name, or its
// decimal number. Kept apart from the loaders so the strict check and the game's
// lenient reading classify a text the same way.
#include <charconv>
#include <string_view>

#include "game/core/enums.hpp"

enum class EnumTextKind { Name, Number, OutOfRange, Unknown };

template <typename E>
struct EnumTextRead {
    E value = static_cast<E>(0);
    EnumTextKind kind = EnumTextKind::Unknown;
};

template <typename E>
EnumTextRead<E> ReadEnumText(std::string_view text) {
    if (auto named = ParseEnum<E>(text)) return {*named, EnumTextKind::Name};
    int number = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return {};
    // The pools and template tables hold one entry per defined value, so a number
    // outside them must not reach them.
    if (number < 0 || number >= EnumCount<E>()) return {static_cast<E>(0), EnumTextKind::OutOfRange};
    return {static_cast<E>(number), EnumTextKind::Number};
}

template <typename E>
constexpr std::string_view EnumTypeName();
#define CRANKY_ENUM_TYPE_NAME(E) \
    template <>                  \
    constexpr std::string_view EnumTypeName<E>() { return #E; }
CRANKY_ENUM_TYPE_NAME(GroundType)
CRANKY_ENUM_TYPE_NAME(DecalType)
CRANKY_ENUM_TYPE_NAME(ObstacleType)
CRANKY_ENUM_TYPE_NAME(GummyType)
CRANKY_ENUM_TYPE_NAME(PowerupType)
CRANKY_ENUM_TYPE_NAME(LetterType)
CRANKY_ENUM_TYPE_NAME(EnvironmentType)
CRANKY_ENUM_TYPE_NAME(SegmentType)
#undef CRANKY_ENUM_TYPE_NAME
