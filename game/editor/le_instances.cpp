/*
 * Shows the document's records in the editor's scene and keeps the two in step. A segment instance
 * owns its tile instances, and a tile instance owns one instance per item record; all of them
 * register with their record, whose callbacks then move, rebuild or drop the scene objects. An
 * item is added, duplicated or deleted by changing the record, through the history when LEMain
 * exists, and the callback then updates the scene, the rows and the selection. The records are not
 * owned here and have to outlive the instances registered with them.
 */
#include "game/editor/le_instances.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/physics/collider.hpp"
#include "game/core/game_constants.hpp"
#include "game/editor/le_history.hpp"
#include "game/editor/le_main.hpp"
#include "game/editor/le_panels.hpp"
#include "game/editor/le_templates.hpp"
#include "game/editor/le_utility.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// A live copy of a template under parent: templates are inactive, the copy is shown.
GameObject* CloneTemplate(const GameObject* original, engine::Transform* parent) {
    // A missing template gives null, and the caller has to deal with it.
    if (!original) return nullptr;
    GameObject& clone = GameObject::Instantiate(*original, parent);
    clone.SetActive(true);
    return &clone;
}

// The union of the sprites' world rectangles under object.
bool SpriteBounds(const GameObject* object, engine::Rect& out) {
    if (!object) return false;
    // The first sprite starts the union. Starting from the zeros would stretch it to the world's
    // origin. Sprites from x 2 to 4 and from x 3 to 7 give x 2 and width 5.
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (auto* renderer : object->GetComponentsInChildren<engine::SpriteRenderer>()) {
        engine::Rect r = renderer->bounds();
        if (!any) {
            minX = r.x, minY = r.y, maxX = r.x + r.w, maxY = r.y + r.h;
            any = true;
        } else {
            minX = std::min(minX, r.x), minY = std::min(minY, r.y);
            maxX = std::max(maxX, r.x + r.w), maxY = std::max(maxY, r.y + r.h);
        }
    }
    // Without sprites out keeps its old content, so a caller must look at the result before using
    // it.
    if (any) out = {minX, minY, maxX - minX, maxY - minY};
    return any;
}

template <typename Data>
const GameObject* TemplateOf(const LEItemData<Data>& record, EnvironmentType environment) {
    // The kind is settled at compile time. Grounds and obstacles also depend on the environment,
    // which is why a change of environment places the tiles again.
    auto* templates = LETemplates::Instance;
    if (!templates) return nullptr;
    if constexpr (std::is_same_v<Data, GroundData>) return templates->Ground(record.GetType(), environment);
    if constexpr (std::is_same_v<Data, DecalData>) return templates->Decal(record.GetType());
    if constexpr (std::is_same_v<Data, ObstacleData>) return templates->Obstacle(record.GetType(), environment);
    if constexpr (std::is_same_v<Data, PowerupData>) return templates->Powerup(record.GetType());
    if constexpr (std::is_same_v<Data, LetterData>) return templates->Letter();
    return nullptr;
}

// Does nothing for an instance that is not selected or has no sprites, so it can be called after
// any change. The outline is passed as two corners, not as a corner and a size.
void SetOutlineIfSelected(const LEBaseInstance& instance) {
    engine::Rect r;
    if (LEMain::Instance && instance.Selected && instance.OutlineBounds(r)) {
        LEMain::Instance->SetObjectToRenderBounds({r.x, r.y}, {r.x + r.w, r.y + r.h});
    }
}

}  // namespace

// ---- Base -----------------------------------------------------------------------

LEBaseInstance::~LEBaseInstance() {
    // The derived destructor has already run at this point, so ForgetInstance may use the address
    // but can no longer reach the derived class's methods through it.
    if (LEMain::Instance) LEMain::Instance->ForgetInstance(this);
}

void LEBaseInstance::OnObjectFocusGained() {
    // Set before the outline is drawn, since SetOutlineIfSelected skips instances that are not
    // selected.
    Selected = true;
    SetOutlineIfSelected(*this);
    if (OnObjectFocusGainedCallback) OnObjectFocusGainedCallback();
}

void LEBaseInstance::OnObjectFocusLost() {
    Selected = false;
    if (LEMain::Instance) LEMain::Instance->ResetObjectToRenderBounds();
    if (OnObjectFocusLostCallback) OnObjectFocusLostCallback();
}

void LEBaseInstance::UpdateInspector() {
    // The change may have moved or resized the object, so the outline is measured again before the
    // inspector is told.
    SetOutlineIfSelected(*this);
    if (inspectorUpdateCallback) inspectorUpdateCallback();
}

// ---- Placed items ---------------------------------------------------------------

template <typename ItemT>
LEItemInstance<ItemT>::LEItemInstance(LETileInstance* parent, Record* data) : parentTile(parent), Data(data) {
    // The record tells the instances in this list about its changes. A tile shown twice puts two
    // instances of the same item here.
    Data->subscribedInstances.push_back(this);
}

template <typename ItemT>
LEItemInstance<ItemT>::~LEItemInstance() {
    RemoveFromScene();
    // Without this the record would call a freed instance at its next change.
    if (Data) std::erase(Data->subscribedInstances, this);
}

template <typename ItemT>
void LEItemInstance<ItemT>::AddToScene(engine::Transform* parent, Vec3 position) {
    // Placing again replaces the old object, so an instance has at most one in the scene.
    RemoveFromScene();
    EnvironmentType environment = parentTile ? parentTile->Environment() : EnvironmentType::Park;
    GameObject* object = CloneTemplate(TemplateOf(*Data, environment), parent);
    // object_ stays empty then. The later calls that move, turn or measure the object find nothing
    // and skip it, while the record keeps its data.
    if (!object) {
        engine::Log::Error("LEItemInstance:: AddToScene: no template for " + std::string(LevelItemKind<ItemT>::Label) +
                           " " + EnumName(Data->GetType()));
        return;
    }
    // Depth is dropped: an item lies at z 0 of its parent whatever position.z holds.
    object->transform().SetLocalPosition({position.x, position.y, 0});
    // Decided at compile time, so a kind without rotation needs no rotation getter on its record.
    if constexpr (LevelItemKind<ItemT>::HasRotation) {
        object->transform().SetLocalEulerAngles({0, 0, Data->GetStartRotation()});
    }
    if constexpr (std::is_same_v<ItemT, LetterData>) {
        // All letters share one template, and the sprite tells them apart. LETemplates::Instance
        // is set here, because without it there would have been no template and the function would
        // have returned above.
        if (auto* renderer = object->GetComponent<engine::SpriteRenderer>()) {
            renderer->sprite = engine::Sprite(LETemplates::Instance->LetterSprite(Data->GetType()));
        }
    }
    if constexpr (std::is_same_v<ItemT, ObstacleData>) {
        // Every obstacle can be clicked, whatever collider its template has.
        if (!object->GetComponent<engine::Collider>()) {
            engine::Rect r;
            // An obstacle without a collider gets a box as large as the union of its sprites. One
            // without sprites either gets no box here.
            if (SpriteBounds(object, r)) {
                auto& box = object->AddComponent<engine::BoxCollider>(Vec2(r.w, r.h));
                box.isTrigger = true;
            }
        }
    }
    object_ = engine::ObjectRef(object);
    // Every item can be clicked in the scene.
    LEUtility::EnsureClickable(object);
    LEUtility::ApplyMouseSelectorsToObject(object, this);
}

template <typename ItemT>
void LEItemInstance<ItemT>::RemoveFromScene() {
    GameObject* object = object_.Get();
    // With nothing placed this returns at once, so AddToScene and the destructor can call it
    // without asking first.
    if (!object) return;
    // A ground, decal, powerup or letter drops the selection with its object; an
    // obstacle keeps it, so a type change leaves its inspector open.
    if (!std::is_same_v<ItemT, ObstacleData> && Selected && LEMain::Instance) {
        // The selection lets go before the object is destroyed, and Selected is cleared here so
        // that no later update draws an outline for it.
        LEMain::Instance->RemoveFromSelection(this);
        Selected = false;
    }
    GameObject::Destroy(object);
    object_ = {};
}

template <typename ItemT>
void LEItemInstance<ItemT>::OnObjectFocusGained() {
    LEBaseInstance::OnObjectFocusGained();
}

template <typename ItemT>
std::string LEItemInstance<ItemT>::GetHierarchyName() const {
    return EnumName(Data->GetType());
}

template <typename ItemT>
Vec3 LEItemInstance<ItemT>::GetRealWorldPos() const {
    GameObject* object = object_.Get();
    // An item that is not in the scene reports the world's origin.
    return object ? object->transform().position() : Vec3{};
}

template <typename ItemT>
bool LEItemInstance<ItemT>::OutlineBounds(engine::Rect& out) const {
    return SpriteBounds(object_.Get(), out);
}

template <typename ItemT>
void LEItemInstance<ItemT>::RemoveThisInstance() {
    // The tile owns this instance and frees it during the removal, so nothing may touch a member
    // after this call.
    if (parentTile) parentTile->RemoveChild(this);
}

template <typename ItemT>
void LEItemInstance<ItemT>::DuplicateThisInstance() {
    if (!parentTile) return;
    LETileData& tile = *parentTile->Data;
    if (LEMain::Instance) {
        // The copy takes the whole value, position included, so it lies exactly on the original
        // until it is moved.
        LEMain::Instance->history.AddItem(tile, Data->value(), "Duplicate " + GetHierarchyName());
        return;
    }
    // The list's size is the index just past its last item, so the copy goes to the end.
    tile.InsertItem(std::make_unique<Record>(*Data), tile.Items<Record>().size());
}

template <typename ItemT>
void LEItemInstance<ItemT>::OnTypeChanged(Type) {
    GameObject* object = object_.Get();
    // Read before AddToScene destroys the old object. If there was none, as when the former type
    // had no template, the tile's base takes its place and the item can appear again.
    engine::Transform* parent = object ? object->transform().parent() : nullptr;
    if (!parent && parentTile) parent = parentTile->BaseTransform();
    Vec2 p = Data->GetStartPosition();
    // Types have templates of their own, so the object is replaced rather than altered, at the
    // position the record holds.
    AddToScene(parent, {p.x, p.y, 0});
    UpdateInspector();
    // The row shows the type's name, so a new type means a new row text.
    if (OnHierarchyNameUpdateCallback) OnHierarchyNameUpdateCallback();
}

template <typename ItemT>
void LEItemInstance<ItemT>::OnStartPositionChanged(Vec2 position) {
    // Without an object there is nothing to move; the record already holds the position, and the
    // tile reads it from there when it places its items.
    if (GameObject* object = object_.Get()) object->transform().SetLocalPosition({position.x, position.y, 0});
    UpdateInspector();
}

template <typename ItemT>
void LEItemInstance<ItemT>::OnStartRotationChanged(float degrees) {
    if (GameObject* object = object_.Get()) object->transform().SetLocalEulerAngles({0, 0, degrees});
    UpdateInspector();
}

// The member bodies are in this source file, so other files can link only the kinds listed here. A
// new placed kind needs a line too; sweet runs have a class of their own.
template class LEItemInstance<GroundData>;
template class LEItemInstance<DecalData>;
template class LEItemInstance<ObstacleData>;
template class LEItemInstance<PowerupData>;
template class LEItemInstance<LetterData>;

// ---- Sweet runs -----------------------------------------------------------------

LEGummyInstance::LEGummyInstance(LETileInstance* parent, LEGummyData* data) : parentTile(parent), Data(data) {
    // A run subscribes to a list of its own type, since it also hears about amount, spacing and
    // curve height.
    Data->subscribedGummyBearInstances.push_back(this);
}

LEGummyInstance::~LEGummyInstance() {
    RemoveFromScene();
    if (Data) std::erase(Data->subscribedGummyBearInstances, this);
}

void LEGummyInstance::AddToScene(engine::Transform* parent, Vec3) {
    RemoveFromScene();
    // The sweets hang under one holder at the tile's origin, so the positions in the record count
    // from the tile and not from the first sweet.
    GameObject& holder = GameObject::Create("GummyBearsHolder");
    holder.transform().SetParent(parent, false);
    holder.transform().SetLocalPosition({0, 0, 0});
    holder_ = engine::ObjectRef(&holder);
    const GameObject* original = LETemplates::Instance ? LETemplates::Instance->Gummy(Data->GetType()) : nullptr;
    for (size_t i = 0; i < Data->GummyBearPositions().size(); ++i) {
        GameObject* clone = CloneTemplate(original, &holder.transform());
        // One entry per position and in the same order, because SetPositions matches sweets to
        // positions by index.
        gummyMesh_.emplace_back(clone);
        LEUtility::EnsureClickable(clone);
    }
    LEUtility::ApplyMouseSelectorsToObject(&holder, this);
    SetPositions();
}

void LEGummyInstance::SetPositions() {
    // Nothing to move: the run is not in the scene yet, or it has no sweets.
    if (gummyMesh_.empty()) return;
    const auto& positions = Data->GummyBearPositions();
    for (size_t i = 0; i < positions.size(); ++i) {
        // The two lists can differ in length, or a sweet may be gone. With 5 positions and 3
        // sweets, indexes 3 and 4 log an error and the first three still move.
        GameObject* clone = i < gummyMesh_.size() ? gummyMesh_[i].Get() : nullptr;
        if (!clone) {
            engine::Log::Error("gummypositionslength = " + std::to_string(positions.size()) +
                               ", gummyMesh.length = " + std::to_string(gummyMesh_.size()));
            continue;
        }
        clone->transform().SetLocalPosition({positions[i].x, positions[i].y, 0});
    }
    UpdateInspector();
}

void LEGummyInstance::RemoveFromScene() {
    // A run keeps its selection here, unlike a ground or a decal, so rebuilding it for a new type
    // or amount leaves it selected.
    for (auto& clone : gummyMesh_) {
        if (GameObject* object = clone.Get()) GameObject::Destroy(object);
    }
    gummyMesh_.clear();
    if (GameObject* holder = holder_.Get()) GameObject::Destroy(holder);
    holder_ = {};
}

void LEGummyInstance::OnObjectFocusGained() { LEBaseInstance::OnObjectFocusGained(); }

Vec3 LEGummyInstance::GetRealWorldPos() const {
    // The holder sits at the tile's origin; the run is where its first sweet is.
    GameObject* holder = holder_.Get();
    // Before the run is placed there is no holder, and the world's origin is returned.
    if (!holder || !Data) return holder ? holder->transform().position() : Vec3{};
    const engine::Vec2 root = Data->GetStartPosition();
    // From the holder's space to the world's: with an unscaled, unrotated holder at x 10 and a
    // start at x 2, the result is x 12.
    return holder->transform().TransformPoint({root.x, root.y, 0});
}

bool LEGummyInstance::OutlineBounds(engine::Rect& out) const { return SpriteBounds(holder_.Get(), out); }

void LEGummyInstance::RemoveThisInstance() {
    // As for a placed item, this instance is freed in the course of the call.
    if (parentTile) parentTile->RemoveChild(this);
}

void LEGummyInstance::DuplicateThisInstance() {
    if (!parentTile) return;
    if (LEMain::Instance) {
        LEMain::Instance->history.AddItem(*parentTile->Data, Data->value(), "Duplicate Gummy Bear");
        return;
    }
    parentTile->Data->CreateNewGummyBear(Data);
}

void LEGummyInstance::OnTypeChanged(GummyType) {
    engine::Transform* parent = parentTile ? parentTile->BaseTransform() : nullptr;
    // The sweets are clones of the type's template, so the whole run is built again. The position
    // argument stays empty, since the run takes its positions from the record.
    AddToScene(parent, {});
    UpdateInspector();
}

// Sweets are cloned only in AddToScene, so a new amount has to take the rebuilding path of a type
// change; moving the present ones would not be enough.
void LEGummyInstance::OnAmountChanged(int) { OnTypeChanged(Data->GetType()); }
// The next three only move sweets, so the clones are kept. The record's positions must be worked
// out anew before it calls these, because SetPositions reads them from there.
void LEGummyInstance::OnStartPositionChanged(Vec2) { SetPositions(), UpdateInspector(); }
void LEGummyInstance::OnSpacingMultiplierChanged(float) { SetPositions(), UpdateInspector(); }
void LEGummyInstance::OnCurveHeightChanged(float) { SetPositions(), UpdateInspector(); }

// ---- Tiles ----------------------------------------------------------------------

template <>
std::vector<std::unique_ptr<LEGroundInstance>>& LETileInstance::ListOf<GroundData>() {
    // These specialisations lead from an item kind to its list, so OnItemCreated and OnItemRemoved
    // are written once for the five placed kinds. Sweet runs have no entry and use callbacks of
    // their own.
    return groundInstances;
}
template <>
std::vector<std::unique_ptr<LEDecalInstance>>& LETileInstance::ListOf<DecalData>() {
    return decalInstances;
}
template <>
std::vector<std::unique_ptr<LEObstacleInstance>>& LETileInstance::ListOf<ObstacleData>() {
    return obstacleInstances;
}
template <>
std::vector<std::unique_ptr<LEPowerupInstance>>& LETileInstance::ListOf<PowerupData>() {
    return powerupInstances;
}
template <>
std::vector<std::unique_ptr<LELetterInstance>>& LETileInstance::ListOf<LetterData>() {
    return letterInstances;
}

LETileInstance::LETileInstance(LETileData* data) : Data(data) {
    Data->subscribedTiles.push_back(this);
    // Remembered so that RemoveFromScene and the destructor together take the tile out of the
    // record's list just once.
    subscribed_ = true;
    // The instances are made in the records' order, which OnItemCreated counts on when it turns a
    // record's index into a place in these lists. Nothing appears in the scene before AddToScene.
    for (auto& g : Data->thisTileGround) groundInstances.push_back(std::make_unique<LEGroundInstance>(this, g.get()));
    for (auto& d : Data->thisTileDecal) decalInstances.push_back(std::make_unique<LEDecalInstance>(this, d.get()));
    for (auto& r : Data->thisTileGummyBears) gummyInstances.push_back(std::make_unique<LEGummyInstance>(this, r.get()));
    for (auto& o : Data->thisTileObstacles) {
        obstacleInstances.push_back(std::make_unique<LEObstacleInstance>(this, o.get()));
    }
    for (auto& p : Data->thisTilePowerups) powerupInstances.push_back(std::make_unique<LEPowerupInstance>(this, p.get()));
    for (auto& l : Data->thisTileLetters) letterInstances.push_back(std::make_unique<LELetterInstance>(this, l.get()));
}

LETileInstance::~LETileInstance() {
    // The items go first and destroy their own objects while the base they hang under is still
    // there.
    DestroyAllItems();
    if (GameObject* base = baseObject_.Get()) GameObject::Destroy(base);
    Unsubscribe();
}

void LETileInstance::Unsubscribe() {
    // Data is read only while subscribed, so after RemoveFromScene the record may go before this
    // instance does.
    if (subscribed_) std::erase(Data->subscribedTiles, this);
    subscribed_ = false;
}

engine::Transform* LETileInstance::BaseTransform() const {
    GameObject* base = baseObject_.Get();
    // Null until the tile is placed; the callbacks for new items use this to tell whether there is
    // anything to place them under.
    return base ? &base->transform() : nullptr;
}

EnvironmentType LETileInstance::Environment() const {
    // A tile outside a segment has no environment of its own and is shown with the park's
    // templates.
    return ParentSegment ? ParentSegment->environment : EnvironmentType::Park;
}

void LETileInstance::AddToScene(engine::Transform* parent, Vec3 position) {
    // A tile placed again, as after a change of environment, keeps its item instances and loses
    // only their objects. These go before the base that is their parent.
    if (GameObject* old = baseObject_.Get()) {
        for (auto& i : groundInstances) i->RemoveFromScene();
        for (auto& i : decalInstances) i->RemoveFromScene();
        for (auto& i : gummyInstances) i->RemoveFromScene();
        for (auto& i : obstacleInstances) i->RemoveFromScene();
        for (auto& i : powerupInstances) i->RemoveFromScene();
        for (auto& i : letterInstances) i->RemoveFromScene();
        GameObject::Destroy(old);
    }
    GameObject* base = nullptr;
    // The editor's base template is cloned when there is one. Otherwise an empty object does,
    // since the items need no more than a parent.
    if (LEMain::Instance && LEMain::Instance->tileBaseObject) {
        base = CloneTemplate(LEMain::Instance->tileBaseObject, parent);
    } else {
        base = &GameObject::Create("Tile");
        base->transform().SetParent(parent, false);
    }
    base->SetName(Data->name);
    // A world position, so the caller adds the segment's own. The items below are placed relative
    // to this base instead.
    base->transform().SetPosition(position);
    baseObject_ = engine::ObjectRef(base);
    engine::Transform* t = &base->transform();
    // The lists hold different classes, hence the generic lambda. A sweet run ignores the position
    // it is handed and reads its own.
    auto place = [t](auto& list) {
        for (auto& i : list) {
            Vec2 p = i->Data->GetStartPosition();
            i->AddToScene(t, {p.x, p.y, 0});
        }
    };
    place(groundInstances);
    place(decalInstances);
    place(gummyInstances);
    place(obstacleInstances);
    place(powerupInstances);
    place(letterInstances);
}

void LETileInstance::RemoveFromScene() {
    // Here the item instances go as well, not just their objects, so showing the tile with its
    // items again takes a new LETileInstance.
    DestroyAllItems();
    if (GameObject* base = baseObject_.Get()) GameObject::Destroy(base);
    baseObject_ = {};
    Unsubscribe();
}

void LETileInstance::DestroyAllItems() {
    // Clearing a list runs the items' destructors, which destroy the scene objects and take the
    // instances out of their records' lists.
    groundInstances.clear();
    decalInstances.clear();
    gummyInstances.clear();
    obstacleInstances.clear();
    powerupInstances.clear();
    letterInstances.clear();
}

void LETileInstance::OnObjectFocusGained() {
    LEBaseInstance::OnObjectFocusGained();
    if (LEMain::Instance) LEMain::Instance->HideAllInspectors();
}

void LETileInstance::GetHierarchy(std::vector<HierarchyData>& list, int indentation) {
    // The tile comes first and its items one level deeper: a tile at 1 has its items at 2. The
    // entries are plain pointers, so a list must not be used after an instance in it is freed.
    list.push_back({this, indentation});
    // Decals are left out of the list: they are picked in the scene.
    for (auto& i : groundInstances) list.push_back({i.get(), indentation + 1});
    for (auto& i : gummyInstances) list.push_back({i.get(), indentation + 1});
    for (auto& i : obstacleInstances) list.push_back({i.get(), indentation + 1});
    for (auto& i : powerupInstances) list.push_back({i.get(), indentation + 1});
    for (auto& i : letterInstances) list.push_back({i.get(), indentation + 1});
}

Vec3 LETileInstance::GetRealWorldPos() const {
    GameObject* base = baseObject_.Get();
    return base ? base->transform().position() : Vec3{};
}

void LETileInstance::SetTilePosition(Vec2 position) {
    // Relative to the segment, unlike the position AddToScene takes, and the items follow along as
    // children of the base.
    if (GameObject* base = baseObject_.Get()) base->transform().SetLocalPosition({position.x, position.y, 0});
}

template <typename ItemT>
void LETileInstance::OnItemCreated(LEItemData<ItemT>* record) {
    auto& list = ListOf<ItemT>();
    // At the record's place, so the rows keep the file's order after an undo.
    const auto& records = Data->Items<LEItemData<ItemT>>();
    size_t at = 0;
    while (at < records.size() && records[at].get() != record) ++at;
    // Keeps the insertion inside the list: a record that was not found, or an instance list
    // shorter than the records, leads to an append. With records a, b, c and instances for a and
    // c, a restored b goes in at 1.
    at = std::min(at, list.size());
    auto inserted = list.insert(list.begin() + static_cast<std::ptrdiff_t>(at),
                                std::make_unique<LEItemInstance<ItemT>>(this, record));
    // The pointer stays good when the list grows or shifts, since only the owning pointers move
    // and not the instances.
    LEItemInstance<ItemT>* instance = inserted->get();
    // In a tile that is not in the scene the instance just waits in the list until AddToScene
    // places it.
    if (engine::Transform* t = BaseTransform()) {
        Vec2 p = record->GetStartPosition();
        instance->AddToScene(t, {p.x, p.y, 0});
    }
    if (LEMain::Instance) {
        // The rows are refreshed before the selection is set, so a listed item can have its row by
        // then.
        LEMain::Instance->UpdateHierarchyList();
        if (LEMain::Instance->GetSelectedHierarchyObject() != instance) {
            LEMain::Instance->SetSelectedHierarchyObject(instance);
        }
    }
}

template <typename ItemT>
void LETileInstance::OnItemRemoved(LEItemData<ItemT>* record) {
    auto& list = ListOf<ItemT>();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& i) { return i->Data == record; });
    // This tile has no instance of the record, so there is nothing to drop.
    if (it == list.end()) return;
    // The selection lets go while the instance is still alive; erase frees it right after.
    if (LEMain::Instance) LEMain::Instance->RemoveFromSelection(it->get());
    list.erase(it);
    if (LEMain::Instance) LEMain::Instance->UpdateHierarchyList();
}

// Callers in other source files need these bodies instantiated here, a created and a removed one
// for each placed kind.
template void LETileInstance::OnItemCreated<GroundData>(LEItemData<GroundData>*);
template void LETileInstance::OnItemCreated<DecalData>(LEItemData<DecalData>*);
template void LETileInstance::OnItemCreated<ObstacleData>(LEItemData<ObstacleData>*);
template void LETileInstance::OnItemCreated<PowerupData>(LEItemData<PowerupData>*);
template void LETileInstance::OnItemCreated<LetterData>(LEItemData<LetterData>*);
template void LETileInstance::OnItemRemoved<GroundData>(LEItemData<GroundData>*);
template void LETileInstance::OnItemRemoved<DecalData>(LEItemData<DecalData>*);
template void LETileInstance::OnItemRemoved<ObstacleData>(LEItemData<ObstacleData>*);
template void LETileInstance::OnItemRemoved<PowerupData>(LEItemData<PowerupData>*);
template void LETileInstance::OnItemRemoved<LetterData>(LEItemData<LetterData>*);

void LETileInstance::OnGummyBearCreated(LEGummyData* record) {
    const auto& records = Data->thisTileGummyBears;
    size_t at = 0;
    while (at < records.size() && records[at].get() != record) ++at;
    // The same rule as in OnItemCreated: the run goes in at its record's index, or at the end when
    // the record is not found.
    at = std::min(at, gummyInstances.size());
    auto inserted = gummyInstances.insert(gummyInstances.begin() + static_cast<std::ptrdiff_t>(at),
                                          std::make_unique<LEGummyInstance>(this, record));
    LEGummyInstance* instance = inserted->get();
    // The position is left empty because the run takes all its positions from the record.
    if (engine::Transform* t = BaseTransform()) instance->AddToScene(t, {});
    if (LEMain::Instance) {
        LEMain::Instance->UpdateHierarchyList();
        LEMain::Instance->SetSelectedHierarchyObject(instance);
    }
}

void LETileInstance::OnGummyBearRemoved(LEGummyData* record) {
    auto it = std::find_if(gummyInstances.begin(), gummyInstances.end(),
                           [&](const auto& i) { return i->Data == record; });
    if (it == gummyInstances.end()) return;
    // As for placed items, the run leaves the selection before erase frees it.
    if (LEMain::Instance) LEMain::Instance->RemoveFromSelection(it->get());
    gummyInstances.erase(it);
    if (LEMain::Instance) LEMain::Instance->UpdateHierarchyList();
}

void LETileInstance::OnNameChanged() {
    if (GameObject* base = baseObject_.Get()) base->SetName(Data->name);
    if (OnHierarchyNameUpdateCallback) OnHierarchyNameUpdateCallback();
    UpdateInspector();
    if (LEMain::Instance) LEMain::Instance->RefreshStatus();
}

void LETileInstance::RemoveChild(LEBaseInstance* child) {
    LETileData& tile = *Data;
    // Taken out through the history when there is an editor, so Ctrl+Z brings it back.
    auto remove = [&](auto* record) {
        if (LEMain::Instance) {
            // The label is built while child is alive. Removing the record leads back to the
            // removal callback, which frees child.
            LEMain::Instance->history.RemoveItem(tile, LEItemRef(record), "Delete " + child->GetHierarchyName());
        } else {
            tile.DetachItem(record);
        }
    };
    LEBaseInstance* found = nullptr;
    auto look = [&](auto& list) {
        for (auto& i : list) {
            if (i.get() == child) {
                found = child;
                remove(i->Data);
                // The removal has changed the list under this loop, so the loop must not go on.
                // From here found is only tested and not read through, as the instance may be
                // gone.
                return;
            }
        }
    };
    look(groundInstances);
    if (!found) look(decalInstances);
    if (!found) look(gummyInstances);
    if (!found) look(obstacleInstances);
    if (!found) look(powerupInstances);
    if (!found) look(letterInstances);
    if (LEMain::Instance) {
        // The tile takes over the selection, even when child was in none of the lists.
        LEMain::Instance->SetSelectedHierarchyObject(this);
        LEMain::Instance->UpdateHierarchyList();
    }
}

void LETileInstance::RemoveThisInstance() {
    if (!LEMain::Instance) return;
    // A tile shown on its own belongs to the workspace and not to a segment, so the workspace lets
    // go of it.
    if (!ParentSegment) {
        LEMain::Instance->RemoveFromWorkspace(this);
        return;
    }
    // Emptied first, because the selection may hold this tile or one of its items, all about to be
    // freed.
    LEMain::Instance->SetSelectedHierarchyObject(nullptr);
    // Kept in a local, since members are out of reach once RemoveTile has freed this instance. The
    // lines after it use only LEMain.
    LESegmentData* segment = ParentSegment;
    // The rows point at this tile and its items: gone before they are.
    if (LEMain::Instance->hierarchyPanel) LEMain::Instance->hierarchyPanel->ClearHierarchy();
    segment->RemoveTile(this);  // frees this instance
    LEMain::Instance->SelectRootWorkspaceItem();
    LEMain::Instance->UpdateHierarchyList();
}

// ---- Segments -------------------------------------------------------------------

LESegmentInstance::LESegmentInstance(LESegmentData* data) : Data(data) {
    // The record knows one instance at a time, and one made later takes this place.
    Data->segmentInstance = this;
    // One instance per entry, so a tile used twice gets two. Index i means the same place in both
    // lists, and adding, removing and moving tiles have to keep it so.
    for (LETileData* tile : Data->thisSegmentTiles) {
        tileInstances.push_back(std::make_unique<LETileInstance>(tile));
        tileInstances.back()->ParentSegment = Data;
    }
}

// The record must still exist here, because RemoveFromScene reads and clears its pointer to this
// instance.
LESegmentInstance::~LESegmentInstance() { RemoveFromScene(); }

void LESegmentInstance::AddToScene(engine::Transform*, Vec3) {
    // The object is made once, and a repeated call just places the tiles again. Both arguments are
    // ignored.
    if (!segmentObject_.Get()) segmentObject_ = engine::ObjectRef(&GameObject::Create(Data->name));
    PlaceTiles();
}

void LESegmentInstance::PlaceTiles() {
    GameObject* object = segmentObject_.Get();
    if (!object) return;
    for (size_t i = 0; i < tileInstances.size(); ++i) {
        // Tile i stands i tile widths to the right of the segment: the third one, index 2, is at 2
        // * TileWidth.
        tileInstances[i]->AddToScene(&object->transform(),
                                     object->transform().position() +
                                         Vec3{static_cast<float>(i) * GameConstants::TileWidth, 0, 0});
    }
}

void LESegmentInstance::RemoveFromScene() {
    // The tiles go before the segment's object, which is the parent of their bases.
    tileInstances.clear();
    if (GameObject* object = segmentObject_.Get()) GameObject::Destroy(object);
    segmentObject_ = {};
    // If a newer instance has registered in the meantime, its pointer is left in place.
    if (Data->segmentInstance == this) Data->segmentInstance = nullptr;
}

void LESegmentInstance::OnObjectFocusGained() {
    LEBaseInstance::OnObjectFocusGained();
    if (LEMain::Instance) LEMain::Instance->HideAllInspectors();
}

void LESegmentInstance::GetHierarchy(std::vector<HierarchyData>& list, int indentation) {
    list.push_back({this, indentation});
    for (auto& tile : tileInstances) tile->GetHierarchy(list, indentation + 1);
}

void LESegmentInstance::AddTileToSegment(std::unique_ptr<LETileInstance> tile) {
    // Set before the tile is placed, so that its items are cloned from the templates of this
    // segment's environment.
    tile->ParentSegment = Data;
    Data->thisSegmentTiles.push_back(tile->Data);
    tileInstances.push_back(std::move(tile));
    if (GameObject* object = segmentObject_.Get()) {
        size_t index = tileInstances.size() - 1;
        // tile has been moved from by now, so the new instance is reached through the end of the
        // list.
        tileInstances.back()->AddToScene(
            &object->transform(),
            object->transform().position() + Vec3{static_cast<float>(index) * GameConstants::TileWidth, 0, 0});
    }
    if (LEMain::Instance) LEMain::Instance->UpdateHierarchyList();
}

void LESegmentInstance::RemoveTileFromSegment(LETileInstance* tile) {
    auto it = std::find_if(tileInstances.begin(), tileInstances.end(), [&](const auto& t) { return t.get() == tile; });
    if (it == tileInstances.end()) {
        engine::Log::Error("LESegmentInstance:: RemoveTileFromSegment: Cannot find tile [" +
                           (tile ? tile->Data->name : std::string()) + "] in segment [" + Data->name + "]");
        return;
    }
    // The parallel entry, so a tile used twice loses the right occurrence.
    size_t index = static_cast<size_t>(it - tileInstances.begin());
    if (index < Data->thisSegmentTiles.size()) Data->thisSegmentTiles.erase(Data->thisSegmentTiles.begin() + index);
    // Frees the instance, so tile must not be read after this.
    tileInstances.erase(it);
    GameObject* object = segmentObject_.Get();
    // The tiles behind close the gap: with four tiles and index 1 removed, the former 2 and 3 move
    // to places 1 and 2. Only the bases move, so no item is built again.
    for (size_t i = 0; object && i < tileInstances.size(); ++i) {
        tileInstances[i]->SetTilePosition({static_cast<float>(i) * GameConstants::TileWidth, 0});
    }
}

void LESegmentInstance::MoveUpTile(LETileInstance* tile) {
    auto it = std::find_if(tileInstances.begin(), tileInstances.end(), [&](const auto& t) { return t.get() == tile; });
    if (it == tileInstances.end()) return;
    size_t index = static_cast<size_t>(it - tileInstances.begin());
    // The index is unsigned, so index - 1 would wrap round for the first tile.
    if (index < 1) {
        engine::Log::Error("Cannot move up a tile at segment index 0!");
        return;
    }
    std::swap(tileInstances[index], tileInstances[index - 1]);
    // The record's list is swapped along with the instances, so an index still names the same tile
    // in both.
    std::swap(Data->thisSegmentTiles[index], Data->thisSegmentTiles[index - 1]);
    // Just the two swapped tiles change place: moving index 2 up puts it at 1 * TileWidth and its
    // neighbour at 2 * TileWidth.
    tileInstances[index - 1]->SetTilePosition({static_cast<float>(index - 1) * GameConstants::TileWidth, 0});
    tileInstances[index]->SetTilePosition({static_cast<float>(index) * GameConstants::TileWidth, 0});
}

void LESegmentInstance::MoveDownTile(LETileInstance* tile) {
    auto it = std::find_if(tileInstances.begin(), tileInstances.end(), [&](const auto& t) { return t.get() == tile; });
    if (it == tileInstances.end()) return;
    size_t index = static_cast<size_t>(it - tileInstances.begin());
    // Of three tiles the one at index 2 is refused, as it has no neighbour to swap with.
    if (index + 1 >= tileInstances.size()) {
        engine::Log::Error("Cannot move down a tile at the bottom of the segment list!");
        return;
    }
    std::swap(tileInstances[index], tileInstances[index + 1]);
    std::swap(Data->thisSegmentTiles[index], Data->thisSegmentTiles[index + 1]);
    tileInstances[index]->SetTilePosition({static_cast<float>(index) * GameConstants::TileWidth, 0});
    tileInstances[index + 1]->SetTilePosition({static_cast<float>(index + 1) * GameConstants::TileWidth, 0});
}

// The environment decides the templates of grounds and obstacles, so the scene objects are made
// again while the tile instances stay.
void LESegmentInstance::UpdateEnvironment() { PlaceTiles(); }

void LESegmentInstance::RebuildTiles() {
    // The instances are made afresh from the record's list, for changes that a swap or a single
    // removal does not cover. Pointers to the former tile and item instances are dead after this.
    tileInstances.clear();
    for (LETileData* tile : Data->thisSegmentTiles) {
        tileInstances.push_back(std::make_unique<LETileInstance>(tile));
        tileInstances.back()->ParentSegment = Data;
    }
    PlaceTiles();
    if (LEMain::Instance) LEMain::Instance->UpdateHierarchyList();
}

// Updates what shows the segment's fields; a rename also reaches the scene object and the row. A
// new tile list or environment is not applied here but in RebuildTiles and UpdateEnvironment.
void LESegmentInstance::OnDataChanged(bool nameChanged) {
    if (nameChanged) {
        if (GameObject* object = segmentObject_.Get()) object->SetName(Data->name);
        if (OnHierarchyNameUpdateCallback) OnHierarchyNameUpdateCallback();
    }
    UpdateInspector();
    if (LEMain::Instance) LEMain::Instance->RefreshStatus();
}
