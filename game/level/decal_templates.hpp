#pragma once
// The decals' template objects: arrow, finish flag, checkpoint flag.
#include "engine/scene/component.hpp"
#include "game/level/level_template_objects.hpp"

class DecalTemplates : public engine::Behaviour<DecalTemplates> {
public:
    static DecalTemplates* Instance() { return instance_; }

    DecalTemplates() = default;
    DecalTemplates(const DecalTemplates&) : engine::Behaviour<DecalTemplates>() {}

    void Awake() override;
    void OnDestroy() override;
    void Build(const TemplateCatalog& descriptions);

    // The type's template, else the finish flag; null with one log line without either.
    const engine::GameObject* GetDecalTemplate(DecalType type) const;

private:
    TemplateCatalog descriptions_;
    LevelTemplateObjects objects_;
    bool built_ = false;
    static inline DecalTemplates* instance_ = nullptr;
};
