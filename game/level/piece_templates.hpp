#pragma once
// What the ground, decal and obstacle catalogs share: one template object per
// description of the shared catalog, built inactive under the catalog's object on
// Awake (unless built already) and found again by description.
#include <array>
#include <optional>

#include "engine/scene/component.hpp"
#include "game/level/level_template_objects.hpp"

template <typename Derived>
class PieceTemplates : public engine::Behaviour<Derived> {
public:
    static Derived* Instance() { return instance_; }

    PieceTemplates() = default;
    // A clone is not a second catalog: it starts empty.
    PieceTemplates(const PieceTemplates&) : engine::Behaviour<Derived>() {}

    void Awake() override {
        instance_ = static_cast<Derived*>(this);
        if (!built_) static_cast<Derived*>(this)->Build(TemplateCatalog::Shared());
    }
    void OnDestroy() override {
        if (instance_ == static_cast<Derived*>(this)) instance_ = nullptr;
    }

protected:
    // The start of every Build: the old templates go, these descriptions are kept.
    void BeginBuild(const TemplateCatalog& descriptions) {
        objects_.Clear();
        descriptions_ = descriptions;
    }
    engine::GameObject& AddTemplate(const TemplateDescription& description, LevelTemplateObjects::Outline outline,
                                    int sortingOrder) {
        auto& object = LevelTemplateObjects::Build(description, this->transform(), outline, sortingOrder);
        objects_.Add(&description, object);
        return object;
    }
    // The templates of one environment's set, by type; null where the set has none.
    template <size_t N>
    std::array<const engine::GameObject*, N> TemplatesOf(
        const std::array<std::optional<TemplateDescription>, N>& set) const {
        std::array<const engine::GameObject*, N> templates{};
        for (size_t i = 0; i < N; ++i) templates[i] = set[i] ? objects_.Find(&*set[i]) : nullptr;
        return templates;
    }

    TemplateCatalog descriptions_;
    LevelTemplateObjects objects_;
    bool built_ = false;

private:
    static inline Derived* instance_ = nullptr;
};
