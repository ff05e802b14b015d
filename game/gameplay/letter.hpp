/*
 * Holds the state of one pooled letter; LetterController sets its type and collected flag.
 */
#pragma once
// The component on each letter object of the bonus word.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "game/core/enums.hpp"

namespace engine {
class SpriteRenderer;
}

class Letter : public engine::Behaviour<Letter> {
public:
    LetterType type = LetterType::A;
    engine::SpriteRenderer* letterRenderer = nullptr;
    std::vector<engine::SpriteRenderer*> sparkleRenderers;
    std::vector<engine::Color> sparkleOriginalColours;
    bool isCollected = false;

    Letter() = default;
    // Copies only the type. With initialised_ still false, the clone's Init finds its own
    // renderers instead of sharing pointers to the source's children.
    Letter(const Letter& other) : engine::Behaviour<Letter>(other), type(other.type) {}

    void Awake() override { Init(); }
    void Init();

private:
    bool initialised_ = false;
};
