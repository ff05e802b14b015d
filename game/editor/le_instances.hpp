#pragma once
// What the editor shows of its records: scene objects cloned from the game's own
// templates, so the editor draws a tile exactly as a run will. An instance reads
// everything from its record and redraws on the record's broadcasts.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/game_object.hpp"
#include "game/editor/le_records.hpp"

class LEBaseInstance;

// One row of the hierarchy list: the instance and how deep it sits.
struct HierarchyData {
    LEBaseInstance* instance = nullptr;
    int indentation = 0;
};

class LEBaseInstance {
public:
    // Leaves the editor's selection on the way out.
    virtual ~LEBaseInstance();

    bool Selected = false;
    // Set by the hierarchy row showing this instance.
    std::function<void()> OnObjectFocusGainedCallback;
    std::function<void()> OnObjectFocusLostCallback;
    std::function<void()> OnHierarchyNameUpdateCallback;
    // Set by the inspector showing this instance (the next issue's inspectors).
    std::function<void()> inspectorUpdateCallback;

    virtual void AddToScene(engine::Transform* parent, engine::Vec3 position) = 0;
    virtual void RemoveFromScene() = 0;
    virtual void OnObjectFocusGained();
    virtual void OnObjectFocusLost();
    virtual std::string GetHierarchyName() const = 0;
    virtual void GetHierarchy(std::vector<HierarchyData>& list, int indentation) { list.push_back({this, indentation}); }
    virtual engine::Vec3 GetRealWorldPos() const { return {}; }
    virtual engine::Vec2 GetPosition() const { return {}; }
    virtual void SetPosition(engine::Vec2) {}
    virtual void AddPosition(engine::Vec2) {}
    virtual void RemoveThisInstance() {}
    virtual void DuplicateThisInstance() {}
    // The world rectangle of the outline; false for instances that draw none.
    virtual bool OutlineBounds(engine::Rect&) const { return false; }
    // The scene object that stands for this instance (picking, tests).
    virtual engine::GameObject* SceneObject() const { return nullptr; }

protected:
    // Recomputes the outline if selected, then tells the inspector.
    void UpdateInspector();
};

// A ground, decal, obstacle, powerup or letter shown in a tile.
template <typename ItemT>
class LEItemInstance : public LEBaseInstance {
public:
    using Record = LEItemData<ItemT>;
    using Type = typename Record::Type;

    LEItemInstance(LETileInstance* parentTile, Record* data);
    ~LEItemInstance() override;

    LETileInstance* parentTile;
    Record* Data;

    void AddToScene(engine::Transform* parent, engine::Vec3 position) override;
    void RemoveFromScene() override;
    void OnObjectFocusGained() override;
    std::string GetHierarchyName() const override;
    engine::Vec3 GetRealWorldPos() const override;
    engine::Vec2 GetPosition() const override { return Data->GetStartPosition(); }
    void SetPosition(engine::Vec2 p) override { Data->SetStartPosition(p); }
    void AddPosition(engine::Vec2 d) override { Data->SetStartPosition(Data->GetStartPosition() + d); }
    void RemoveThisInstance() override;
    void DuplicateThisInstance() override;
    bool OutlineBounds(engine::Rect& out) const override;
    engine::GameObject* SceneObject() const override { return object_.Get(); }

    void OnTypeChanged(Type type);
    void OnStartPositionChanged(engine::Vec2 position);
    void OnStartRotationChanged(float degrees);

private:
    engine::ObjectRef object_;
};

using LEGroundInstance = LEItemInstance<GroundData>;
using LEDecalInstance = LEItemInstance<DecalData>;
using LEObstacleInstance = LEItemInstance<ObstacleData>;
using LEPowerupInstance = LEItemInstance<PowerupData>;
using LELetterInstance = LEItemInstance<LetterData>;

class LEGummyInstance : public LEBaseInstance {
public:
    LEGummyInstance(LETileInstance* parentTile, LEGummyData* data);
    ~LEGummyInstance() override;

    LETileInstance* parentTile;
    LEGummyData* Data;

    void AddToScene(engine::Transform* parent, engine::Vec3 position) override;
    void RemoveFromScene() override;
    void OnObjectFocusGained() override;
    std::string GetHierarchyName() const override { return "Gummy Bear"; }
    engine::Vec3 GetRealWorldPos() const override;
    engine::Vec2 GetPosition() const override { return Data->GetStartPosition(); }
    void SetPosition(engine::Vec2 p) override { Data->SetStartPosition(p); }
    void AddPosition(engine::Vec2 d) override { Data->SetStartPosition(Data->GetStartPosition() + d); }
    void RemoveThisInstance() override;
    void DuplicateThisInstance() override;
    bool OutlineBounds(engine::Rect& out) const override;
    engine::GameObject* SceneObject() const override { return holder_.Get(); }
    size_t CloneCount() const { return gummyMesh_.size(); }

    void OnTypeChanged(GummyType);
    void OnStartPositionChanged(engine::Vec2);
    void OnAmountChanged(int);
    void OnSpacingMultiplierChanged(float);
    void OnCurveHeightChanged(float);

private:
    void SetPositions();
    engine::ObjectRef holder_;
    std::vector<engine::ObjectRef> gummyMesh_;
};

class LETileInstance : public LEBaseInstance {
public:
    explicit LETileInstance(LETileData* data);
    ~LETileInstance() override;

    LETileData* Data;
    LESegmentData* ParentSegment = nullptr;

    std::vector<std::unique_ptr<LEGroundInstance>> groundInstances;
    std::vector<std::unique_ptr<LEDecalInstance>> decalInstances;
    std::vector<std::unique_ptr<LEGummyInstance>> gummyInstances;
    std::vector<std::unique_ptr<LEObstacleInstance>> obstacleInstances;
    std::vector<std::unique_ptr<LEPowerupInstance>> powerupInstances;
    std::vector<std::unique_ptr<LELetterInstance>> letterInstances;

    void AddToScene(engine::Transform* parent, engine::Vec3 position) override;
    void RemoveFromScene() override;
    void OnObjectFocusGained() override;
    std::string GetHierarchyName() const override { return Data->name; }
    void GetHierarchy(std::vector<HierarchyData>& list, int indentation) override;
    engine::Vec3 GetRealWorldPos() const override;
    void SetTilePosition(engine::Vec2 position);
    void RemoveThisInstance() override;
    void RemoveChild(LEBaseInstance* child);
    void DestroyAllItems();
    engine::GameObject* SceneObject() const override { return baseObject_.Get(); }
    engine::Transform* BaseTransform() const;
    // The environment whose templates the tile's ground and obstacles use.
    EnvironmentType Environment() const;

    template <typename ItemT>
    void OnItemCreated(LEItemData<ItemT>* record);
    template <typename ItemT>
    void OnItemRemoved(LEItemData<ItemT>* record);
    void OnGummyBearCreated(LEGummyData* record);
    void OnGummyBearRemoved(LEGummyData* record);
    void OnNameChanged();

    void Unsubscribe();

private:
    template <typename ItemT>
    std::vector<std::unique_ptr<LEItemInstance<ItemT>>>& ListOf();
    engine::ObjectRef baseObject_;
    bool subscribed_ = false;
};

class LESegmentInstance : public LEBaseInstance {
public:
    explicit LESegmentInstance(LESegmentData* data);
    ~LESegmentInstance() override;

    LESegmentData* Data;
    std::vector<std::unique_ptr<LETileInstance>> tileInstances;

    void AddToScene(engine::Transform* parent, engine::Vec3 position) override;
    void RemoveFromScene() override;
    void OnObjectFocusGained() override;
    std::string GetHierarchyName() const override { return Data->name; }
    void GetHierarchy(std::vector<HierarchyData>& list, int indentation) override;
    engine::GameObject* SceneObject() const override { return segmentObject_.Get(); }

    void AddTileToSegment(std::unique_ptr<LETileInstance> tile);
    void RemoveTileFromSegment(LETileInstance* tile);
    void MoveUpTile(LETileInstance* tile);
    void MoveDownTile(LETileInstance* tile);
    void UpdateEnvironment();
    // The record's tile list changed as a whole (undo of a reorder): new tile instances.
    void RebuildTiles();
    void OnDataChanged(bool nameChanged);

private:
    void PlaceTiles();
    engine::ObjectRef segmentObject_;
};
