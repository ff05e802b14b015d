/*
 * Answers physics queries across the loaded scenes and keeps the layer collision matrix and the
 * step digest, which all worlds share. A query gathers the existing worlds, passes itself to each
 * and combines the results; the forms returning a vector or a single collider wrap those filling a
 * caller's list. Changes to the matrix also advance a counter, by which others can tell that masks
 * they took earlier may be out of date.
 */
#include "engine/physics/physics.hpp"

#include <algorithm>
#include <bit>

#include "engine/core/fixed_list.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/scene/scene_manager.hpp"

namespace engine {
namespace {

// One row per layer; bit b of row a is set while layers a and b collide. Everything collides at
// the start.
uint32_t* Matrix() {
    static uint32_t masks[32] = {
#define ALL 0xFFFFFFFFu
        ALL, ALL, ALL, ALL, ALL, ALL, ALL, ALL, ALL, ALL, ALL, ALL, ALL, ALL, ALL, ALL,
        ALL, ALL, ALL, ALL, ALL, ALL, ALL, ALL, ALL, ALL, ALL, ALL, ALL, ALL, ALL, ALL,
#undef ALL
    };
    return masks;
}

bool ValidLayer(int l) { return l >= 0 && l < 32; }
uint64_t matrixChanges = 1;

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
uint64_t stepDigest = kFnvOffset;

// The worlds of the loaded scenes that exist (a query does not create one).
FixedList<PhysicsWorld*, 2> Worlds() {
    FixedList<PhysicsWorld*, 2> out;
    for (Scene* s : SceneManager::Instance().LoadedScenes()) {
        if (auto* w = s->FindSystem<PhysicsWorld>()) out.push_back(w);
    }
    return out;
}

}  // namespace

uint64_t Physics::StepDigest() { return stepDigest; }
void Physics::ResetStepDigest() { stepDigest = kFnvOffset; }

void Physics::FoldIntoStepDigest(float value) {
    // -0 and 0 compare equal but are different results; the bits tell them apart.
    uint32_t bits = std::bit_cast<uint32_t>(value);
    // Folds the four bytes lowest first by shifting, so the result doesn't depend on the machine's
    // byte order. The order of the values does matter: the same floats folded in another order
    // generally give another digest.
    for (int i = 0; i < 4; ++i) {
        stepDigest ^= (bits >> (8 * i)) & 0xFFu;
        stepDigest *= kFnvPrime;
    }
}

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

// Layers 0 and 3 give binary 1001, which is 9. Layers outside 0 to 31 are skipped, as shifting by
// them would be undefined.
uint32_t Physics::LayerMask(std::initializer_list<int> layers) {
    uint32_t m = 0;
    for (int l : layers) {
        if (ValidLayer(l)) m |= 1u << l;
    }
    return m;
}

RaycastHit Physics::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    RaycastHit best;
    for (PhysicsWorld* w : Worlds()) {
        RaycastHit h = w->Raycast(origin, direction, distance, layerMask);
        // Strictly nearer only, so at equal distances the hit from the earlier scene stays.
        if (h && (!best || h.distance < best.distance)) best = h;
    }
    return best;
}

void Physics::RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask, std::vector<RaycastHit>& hits) {
    hits.clear();
    auto worlds = Worlds();
    for (PhysicsWorld* w : worlds) w->RaycastAll(origin, direction, distance, layerMask, hits);
    // Each world's hits come nearest first; only several worlds need a merge.
    if (worlds.size() > 1) {
        // Stable, so hits at equal distance keep the order of their worlds and the result is
        // repeatable.
        std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    }
}

std::vector<RaycastHit> Physics::RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    std::vector<RaycastHit> hits;
    RaycastAll(origin, direction, distance, layerMask, hits);
    return hits;
}

void Physics::OverlapPointAll(Vec2 p, uint32_t mask, std::vector<Collider*>& found) {
    // Emptied once here rather than per world, because the worlds share this one list; the caller
    // can reuse its storage between queries.
    found.clear();
    for (PhysicsWorld* w : Worlds()) w->OverlapPoint(p, mask, found);
}

void Physics::OverlapBoxAll(Vec2 c, Vec2 size, float angle, uint32_t mask, std::vector<Collider*>& found) {
    found.clear();
    for (PhysicsWorld* w : Worlds()) w->OverlapBox(c, size, angle, mask, found);
}

void Physics::OverlapCircleAll(Vec2 c, float r, uint32_t mask, std::vector<Collider*>& found) {
    found.clear();
    for (PhysicsWorld* w : Worlds()) w->OverlapCircle(c, r, mask, found);
}

std::vector<Collider*> Physics::OverlapPointAll(Vec2 p, uint32_t mask) {
    std::vector<Collider*> found;
    OverlapPointAll(p, mask, found);
    return found;
}

std::vector<Collider*> Physics::OverlapBoxAll(Vec2 c, Vec2 size, float angle, uint32_t mask) {
    std::vector<Collider*> found;
    OverlapBoxAll(c, size, angle, mask, found);
    return found;
}

std::vector<Collider*> Physics::OverlapCircleAll(Vec2 c, float r, uint32_t mask) {
    std::vector<Collider*> found;
    OverlapCircleAll(c, r, mask, found);
    return found;
}

namespace {
// The single-answer queries' list, kept between calls (queries call no game code).
std::vector<Collider*>& Scratch() {
    static std::vector<Collider*> found;
    return found;
}
// The first collider found, which is not necessarily the nearest; null when there is none.
Collider* First(const std::vector<Collider*>& found) { return found.empty() ? nullptr : found.front(); }
}  // namespace

Collider* Physics::OverlapPoint(Vec2 p, uint32_t mask) {
    // The shared list is overwritten by the next single-answer query, so only the pointer leaves
    // this function, not the list.
    OverlapPointAll(p, mask, Scratch());
    return First(Scratch());
}

Collider* Physics::OverlapBox(Vec2 c, Vec2 size, float angle, uint32_t mask) {
    OverlapBoxAll(c, size, angle, mask, Scratch());
    return First(Scratch());
}

Collider* Physics::OverlapCircle(Vec2 c, float r, uint32_t mask) {
    OverlapCircleAll(c, r, mask, Scratch());
    return First(Scratch());
}

// Writes both rows to keep the matrix symmetric: ignoring 2 and 5 clears bit 5 of row 2 and bit 2
// of row 5. An invalid layer changes nothing. The counter advances even if the pair was already
// set that way, which costs a needless refresh at worst.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    uint32_t* m = Matrix();
    ++matrixChanges;
    if (ignore) {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    } else {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // An unknown layer counts as not ignored, in line with CollisionMaskOf, which gives it
    // kAllLayers.
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (Matrix()[a] & (1u << b)) == 0;
}

uint32_t Physics::CollisionMaskOf(int layer) { return ValidLayer(layer) ? Matrix()[layer] : kAllLayers; }

void Physics::ResetLayerCollisions() {
    // Counted like any other change, so that masks taken before the reset are seen to be old.
    ++matrixChanges;
    std::fill(Matrix(), Matrix() + 32, kAllLayers);
}

uint64_t Physics::LayerCollisionChanges() { return matrixChanges; }

}  // namespace engine
