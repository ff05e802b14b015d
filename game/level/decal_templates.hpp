#pragma once
// The decals' template objects: arrow, finish flag, checkpoint flag.
#include "game/level/piece_templates.hpp"

class DecalTemplates : public PieceTemplates<DecalTemplates> {
public:
    void Build(const TemplateCatalog& descriptions);

    // The type's template, else the finish flag; null with one log line without either.
    const engine::GameObject* GetDecalTemplate(DecalType type) const;
};
